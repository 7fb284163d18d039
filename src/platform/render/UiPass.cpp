/*
 * Draws the interface's canvases as one stream of triangles. BeginFrame comes first: it sorts the
 * canvases into a world and a screen list, keeps at most one hint and finds the pressed button.
 * DrawWorld and DrawScreen then each walk their list down the object trees, fill the shared vertex
 * list and pass it to Submit, which groups it by kind and draws it. World labels are moved, scaled
 * and faded between the walk and the draw, straight in their vertices. Text layouts and component
 * lookups are kept from frame to frame, and new glyphs reach the texture in Submit.
 */
#include "platform/render/UiPass.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/LabelFit.h"
#include "platform/render/ScreenBox.h"
#include "platform/render/Shaders.h"
#include "platform/render/TextLayout.h"
#include "platform/services/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InterfaceTextScale.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIRect.h"

namespace eng {

namespace {
// The layout is shared by hand: Init's attributes start at floats 0, 3, 5, 9 and 10, Quad and
// Triangle write in that order, and FitWorldLabels changes floats 0 to 2, 8 (alpha) and 10 by
// number. All of them change together.
constexpr int kFloatsPerVertex = 12;  // position (x, y, depth), uv, colour, mode, box size
constexpr size_t kModeOffset = 9;     // the mode's place in a vertex
// A sprite's mode is kFirstSprite plus its shape's number, so Rounded is 2 and Star is 4.
constexpr float kSolid = 0.0f, kGlyph = 1.0f, kFirstSprite = 2.0f;
constexpr float kPi = 3.14159265358979f;
// How a pressed and a switched-off button tint their picture.
const glm::vec4 kPressedTint(0.78f, 0.78f, 0.78f, 1.0f);
const glm::vec4 kDisabledTint(0.78f, 0.78f, 0.78f, 0.5f);
constexpr float kPressedScale = 0.95f;
}  // namespace

// Succeeds without a font too: DrawTree then leaves out the labels and still draws the images.
bool UiPass::Init(std::string* /*error*/, const std::string& fontPath) {
    // In the order of KindOf's results, which index programs_: 0 solid, 1 glyph, 2 rounded box, 3
    // the other shapes, whose program takes no define.
    const char* names[kKinds] = {"ui (colour)", "ui (glyph)", "ui (box)", "ui (shape)"};
    const char* defines[kKinds] = {"#define UI_SOLID 1\n", "#define UI_GLYPH 1\n",
                                   "#define UI_BOX 1\n", ""};
    // Each built on first use: a frame without a kind never compiles its program.
    for (int k = 0; k < kKinds; ++k)
        programs_[k].Prepare(names[k], shaders::kUiVertex, shaders::kUiFragment, defines[k],
                             {{"uFont", 0}});
    vao_ = GlVertexArray::Create();
    glBindVertexArray(vao_.id());
    buffer_ = GlBuffer::Create();
    // Each attribute pointer takes the buffer bound at its call, so the buffer is bound before
    // them. Submit can later give the same buffer new storage without setting them up again.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(5 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(9 * sizeof(float)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(10 * sizeof(float)));
    glBindVertexArray(0);

    atlasTexture_ = GlTexture::Create();
    glBindTexture(GL_TEXTURE_2D, atlasTexture_.id());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Meant to match no real version or generation, so that the first Submit with a loaded font
    // takes the upload path, which also gives the texture its storage.
    atlasVersion_ = ~0ull;
    atlasGeneration_ = ~0u;

    const std::string path = fontPath.empty() ? FontAtlas::FindDefaultFont() : fontPath;
    std::string fontError;
    if (path.empty() || !font_.Load(path, &fontError)) {
        Log::Warning("renderer: no font for text labels" +
                     (fontError.empty() ? std::string() : ": " + fontError));
        warnedNoFont_ = true;
    }
    return true;
}

void UiPass::Build() {
    for (ShaderProgram& program : programs_) program.Build(nullptr);
}

// Lets go of the GL objects alone; the font, the text layouts and the cached parts stay.
void UiPass::Release() {
    for (ShaderProgram& program : programs_) program.Release();
    vao_.Reset();
    buffer_.Reset();
    atlasTexture_.Reset();
}

// Takes a point of an element's own box to pixels of the target, with a depth for the world pass
// (0 on the screen). A screen point is stretched into place, turned, then scaled to the target; a
// world point is placed between the box's three corners and projected. The press comes last in
// both, since its centre is already in target pixels.
glm::vec3 UiPass::Map(const Frame& f, glm::vec2 p) const {
    glm::vec2 px;
    float depth = 0.0f;
    if (!f.world) {
        px = f.origin + p * f.axis;
        // Innermost turn first. Each pivot was noted where layout put it, before any turning, so
        // an outer turn applied earlier would carry the point away from the inner pivot it has to
        // turn about.
        for (size_t i = f.turnsTo; i > f.turnsFrom; --i) {
            const Turn& t = turns_[i - 1];
            const glm::vec2 d = px - t.pivot;
            px = t.pivot + glm::vec2(d.x * t.cos - d.y * t.sin, d.x * t.sin + d.y * t.cos);
        }
        px *= pixelScale_;
    } else {
        const glm::vec2 uv = p / glm::max(f.size, glm::vec2(1e-6f));
        const glm::vec3 w = f.bl + uv.x * (f.br - f.bl) + uv.y * (f.tl - f.bl);
        const glm::vec4 clip = viewProjection_ * glm::vec4(w, 1.0f);
        const float invW = 1.0f / std::max(clip.w, 1e-6f);
        // From -1..1 to pixels: 0.5 on a target 800 wide becomes (0.25 + 0.5) * 800 = 600.
        px = (glm::vec2(clip) * invW * 0.5f + 0.5f) * target_;
        depth = clip.z * invW;
    }
    return glm::vec3(f.pressCentre + (px - f.pressCentre) * f.pressScale, depth);
}

// Looks an object's components up the first time it is met and keeps the answer, a missing
// component included, until ForgetChangedParts clears the table.
UiPass::Parts& UiPass::PartsOf(const GameObject& go) {
    const auto [it, added] = parts_.try_emplace(&go);
    if (added) {
        Parts& p = it->second;
        p.rect = go.GetComponent<UIRect>();
        p.canvas = go.GetComponent<Canvas>();
        p.button = go.GetComponent<Button>();
        p.image = go.GetComponent<Image>();
        p.text = go.GetComponent<Text>();
    }
    return it->second;
}

// The table is keyed by address and holds plain pointers, so it may not outlive a change to the
// objects or their components. When either epoch has moved everything is dropped, and both draws
// call this before they walk.
void UiPass::ForgetChangedParts() {
    if (partsHierarchy_ == GameObject::HierarchyEpoch() &&
        partsSwitches_ == Component::SwitchEpoch())
        return;
    parts_.clear();
    partsHierarchy_ = GameObject::HierarchyEpoch();
    partsSwitches_ = Component::SwitchEpoch();
}

// Works out where an element lies and what its children start from. Two layouts run side by side:
// the scaled one gives the place on the canvas, the unscaled one the size in which the element's
// content is laid out. False means that the element itself is not drawn; DrawTree still goes on to
// its children with what has been filled in here.
bool UiPass::MakeFrame(const GameObject& go, const Parts& parts, bool world, const Down& down,
                       Frame& f, Down& children) {
    children = down;
    // Turns stay within a canvas: a nested one starts its own, without its own turn.
    const bool ownCanvas = !world && parts.canvas;
    if (ownCanvas) children.turnsFrom = turns_.size();
    const UIRect* rect = parts.rect;
    if (!rect) return false;
    // The root's rectangle is the canvas's own; its children start from it as they are.
    const bool isRoot = &down.root->gameObject() == &go;
    const Rect placed =
        isRoot ? down.root->CanvasRect() : down.scaled.Place(*rect, children.scaled);
    const Rect unscaled = isRoot ? placed : down.unscaled.Place(*rect, children.unscaled);
    f.world = world;
    f.size = glm::max(unscaled.size(), glm::vec2(0.0f));
    f.pressScale = down.pressScale;
    f.pressCentre = down.pressCentre;
    if (!world) {
        const Rect screen{placed.min * down.pixelsPerUnit, placed.max * down.pixelsPerUnit};
        f.origin = screen.min;
        // Stretches the unscaled box over the scaled one: 100 units wide unscaled, 120 scaled and
        // 2 pixels a unit give 240 / 100 = 2.4 pixels for each unit of content. An empty side
        // gives 0 rather than a division by zero.
        f.axis = glm::vec2(f.size.x > 0 ? screen.width() / f.size.x : 0.0f,
                           f.size.y > 0 ? screen.height() / f.size.y : 0.0f);
        // Layout leaves rotation to the renderer: the element turns about its pivot, with
        // its children, after their own turns.
        if (!ownCanvas) {
            const glm::vec3 euler = go.transform().localEulerAngles();
            // Brings the angle to -180..180, so that a hair under a full turn counts as none:
            // 359.9999 becomes -0.0001 and falls under the threshold below.
            const float z = euler.z > 180.0f ? euler.z - 360.0f : euler.z;
            if (std::abs(z) >= 1e-3f) {
                const float a = glm::radians(z);
                turns_.push_back(
                    {screen.min + screen.size() * rect->Current().pivot, std::cos(a), std::sin(a)});
            }
        }
        f.turnsFrom = children.turnsFrom;
        // Read after the element's own turn was added, so the range covers it as well as those of
        // its ancestors.
        f.turnsTo = turns_.size();
        return true;
    }
    // Bottom left, bottom right and top left, in the world.
    const Transform& canvas = down.root->transform();
    const glm::vec3 corners[4] = {
        canvas.TransformPoint(glm::vec3(placed.min, 0.0f)),
        canvas.TransformPoint(glm::vec3(placed.max.x, placed.min.y, 0.0f)),
        canvas.TransformPoint(glm::vec3(placed.max, 0.0f)),
        canvas.TransformPoint(glm::vec3(placed.min.x, placed.max.y, 0.0f))};
    // Three corners are enough for Map, as the box is a parallelogram in the world; the fourth
    // serves only the test below.
    f.bl = corners[0];
    f.br = corners[1];
    f.tl = corners[3];
    // Elements behind the camera are not drawn (their projection would fold over).
    for (const glm::vec3& c : corners)
        if ((viewProjection_ * glm::vec4(c, 1.0f)).w <= 0.05f) return false;
    return true;
}

// Adds the box between a (lower left) and b (upper right) as two triangles, with the same colour,
// mode and extra pair at every corner.
void UiPass::Quad(const Frame& f, glm::vec2 a, glm::vec2 b, glm::vec2 uvA, glm::vec2 uvB,
                  glm::vec4 color, float mode, glm::vec2 extra) {
    const glm::vec3 p[4] = {Map(f, a), Map(f, {b.x, a.y}), Map(f, b), Map(f, {a.x, b.y})};
    // Glyph rows run down the atlas while the box's y runs up.
    const glm::vec2 uv[4] = {{uvA.x, uvB.y}, {uvB.x, uvB.y}, {uvB.x, uvA.y}, {uvA.x, uvA.y}};
    // Six whole vertices and no index buffer, so FitWorldLabels can close gaps and Submit can
    // reorder runs by copying floats alone.
    for (int i : {0, 1, 2, 0, 2, 3})
        vertices_.insert(vertices_.end(), {p[i].x, p[i].y, p[i].z, uv[i].x, uv[i].y, color.r,
                                           color.g, color.b, color.a, mode, extra.x, extra.y});
    ++quads_;
}

void UiPass::Triangle(const Frame& f, glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color,
                      float mode) {
    // Sprites find their place in the whole box, so a partly filled image shows part of its
    // picture.
    const glm::vec2 s = glm::max(f.size, glm::vec2(1e-6f));
    for (glm::vec2 q : {a, b, c}) {
        const glm::vec3 p = Map(f, q);
        const glm::vec2 uv = q / s;
        vertices_.insert(vertices_.end(), {p.x, p.y, p.z, uv.x, uv.y, color.r, color.g, color.b,
                                           color.a, mode, f.size.x, f.size.y});
    }
}

// Lays down the part of the box that the fill shows. Straight fills grow from the left or the
// bottom: a fill of 0.25 on a box 200 wide is a rectangle 50 wide. An image that is not of the
// filled type ignores the fill and covers its box.
void UiPass::ImageShape(const Frame& f, int type, int method, float fill, glm::vec4 color,
                        float mode) {
    const glm::vec2 s = f.size;
    auto rectangle = [&](glm::vec2 b) {
        Triangle(f, {0, 0}, {b.x, 0}, b, color, mode);
        Triangle(f, {0, 0}, b, {0, b.y}, color, mode);
        ++quads_;
    };
    if (type != int(ImageType::Filled)) {
        rectangle(s);
        return;
    }
    fill = std::clamp(fill, 0.0f, 1.0f);
    if (fill <= 0.0f) return;
    if (method == int(ImageFillMethod::Horizontal)) {
        rectangle({s.x * fill, s.y});
    } else if (method == int(ImageFillMethod::Vertical)) {
        rectangle({s.x, s.y * fill});
    } else {
        // Radial: clockwise from the top, a fan from the centre to the box's edge
        // through every corner the swept angle passes.
        const glm::vec2 c = s * 0.5f;
        // Goes from the centre along the angle to whichever side it meets first. In a box of 100
        // by 50, 45 degrees meets the top after 35.4, at (75, 50). A direction along an axis never
        // meets the sides beside it, hence the huge distance instead of a division by zero.
        auto edgePoint = [&](float angle) {
            const glm::vec2 d(std::sin(angle), std::cos(angle));
            const float tx = std::abs(d.x) > 1e-6f ? c.x / std::abs(d.x) : 1e30f;
            const float ty = std::abs(d.y) > 1e-6f ? c.y / std::abs(d.y) : 1e30f;
            return c + d * std::min(tx, ty);
        };
        const float end = fill * 2.0f * kPi;
        std::vector<float> angles;
        for (int i = 0; i <= 48; ++i) angles.push_back(end * float(i) / 48.0f);
        // The corners join the even steps, or the step across a corner would cut it off. With x
        // given first, atan2 measures clockwise from the top: in a square box the lower right
        // corner is at 135 degrees, and the left ones come out negative until a full turn is
        // added.
        for (glm::vec2 corner :
             {glm::vec2(s.x, s.y), glm::vec2(s.x, 0), glm::vec2(0, 0), glm::vec2(0, s.y)}) {
            glm::vec2 d = corner - c;
            float a = std::atan2(d.x, d.y);
            if (a < 0) a += 2.0f * kPi;
            if (a < end) angles.push_back(a);
        }
        std::sort(angles.begin(), angles.end());
        // Equal neighbours, where a corner falls on a step, would give a triangle without area and
        // are passed over.
        for (size_t i = 0; i + 1 < angles.size(); ++i)
            if (angles[i + 1] > angles[i])
                Triangle(f, c, edgePoint(angles[i]), edgePoint(angles[i + 1]), color, mode);
        ++quads_;
    }
}

// Starts a walk at the canvas with no turns and no press. At a press scale of 1 Map gives the
// point back whatever the centre, so the zero centre has no effect.
void UiPass::DrawCanvas(const Canvas& canvas, bool world) {
    turns_.clear();
    const Down root{&canvas,
                    world ? 1.0f : canvas.ScaleFactor(),
                    UILayoutStep(&canvas, true),
                    UILayoutStep(&canvas, false),
                    0,
                    1.0f,
                    glm::vec2(0.0f)};
    DrawTree(canvas.gameObject(), world, root);
}

// Draws an object and then its children, so children lie over their parent, and a label over the
// image of its own object. An inactive object takes its whole subtree with it.
void UiPass::DrawTree(const GameObject& go, bool world, const Down& down) {
    if (!go.activeSelf() || go.IsDestroyRequested()) return;
    const size_t turns = turns_.size();
    Frame f;
    Down children = down;
    Parts& parts = PartsOf(go);
    if (MakeFrame(go, parts, world, down, f, children)) {
        const Button* button = parts.button;
        // The tint reaches only this object's own image; its text and its children keep their
        // colours.
        glm::vec4 tint(1.0f);
        if (button && button->enabled()) {
            if (!button->interactable) {
                tint = kDisabledTint;
            } else if (!world && pressedButton_ == button) {
                // Pressed: darker and a little smaller, children with it.
                tint = kPressedTint;
                // The centre is found with the press scale at 1, in target pixels and after all
                // turns. With the centre at 400, an edge at 300 then moves to 400 - 100 * 0.95 =
                // 305. The children take the same centre, so the button shrinks as one piece.
                Frame unpressed = f;
                unpressed.pressScale = 1.0f;
                f.pressCentre = glm::vec2(Map(unpressed, f.size * 0.5f));
                f.pressScale = kPressedScale;
                children.pressCentre = f.pressCentre;
                children.pressScale = f.pressScale;
            }
        }
        if (const Image* image = parts.image; image && image->enabled()) {
            const glm::vec4 color = image->color * tint;
            // The shape is looked up by name only when the name differs from the one kept with the
            // parts.
            if (image->sprite != parts.sprite) {
                parts.sprite = image->sprite;
                parts.shape = FindSpriteShape(parts.sprite);
            }
            const SpriteShape shape = parts.shape;
            const float mode =
                shape == SpriteShape::None ? kSolid : kFirstSprite + float(int(shape));
            if (color.a > 0.0f)
                ImageShape(f, int(image->type), int(image->fillMethod), image->fillAmount(), color,
                           mode);
        }
        if (const Text* text = parts.text; text && text->enabled() && text->color.a > 0.0f) {
            if (font_.loaded()) {
                const TextLayoutResult& layout =
                    LayoutOf(*text, f.size, !world, world ? 1.0f : InterfaceTextScale::Get());
                // The outline is one grey (its mean) with the label's own fading on top.
                const glm::vec4& o = text->outlineColor;
                // Travels in the last two floats of the vertex, where the shapes carry their box
                // size; what they mean depends on the mode.
                const glm::vec2 outline(o.a * text->color.a, (o.r + o.g + o.b) / 3.0f);
                for (const GlyphQuad& q : layout.quads)
                    Quad(f, q.min, q.max, q.uvMin, q.uvMax, text->color, kGlyph, outline);
            }
        }
    }
    // Reached without a frame as well, so children of an object with no UIRect are still drawn.
    for (const Transform* child : go.transform().children())
        DrawTree(child->gameObject(), world, children);
    // Drops the turns this subtree added, so that the next sibling does not turn with it.
    turns_.resize(turns);
}

// Returns the label's layout, made again only when something it depends on has changed: the text,
// size, growth, box, alignment or the atlas's generation. The reference is good until BeginFrame
// drops the entry, and the seen mark set here is what keeps it through the next one.
const TextLayoutResult& UiPass::LayoutOf(const Text& text, glm::vec2 box, bool screen, float grow) {
    LaidOutText& t = texts_[&text];
    t.seen = true;
    t.screen = screen;
    t.slot = text.Slot();
    t.objectGeneration = text.Generation();
    const float size = float(text.fontSize);
    if (t.text != text.text || t.fontSize != size || t.grow != grow || t.box != box ||
        t.alignment != int(text.alignment) || t.generation != font_.generation()) {
        // Laying out may start a full atlas over, leaving the first glyphs stale:
        // kept under the generation it began in, such a layout is made again next time.
        t.generation = font_.generation();
        t.layout = LayoutText(font_, text.text, size, box, text.alignment);
        if (grow > 1.0f && !text.text.empty()) {
            // Larger, then halfway larger, as long as the box holds the text as
            // well as it does at its own size: no new overflow, no new line.
            const glm::vec2 room = glm::max(box, t.layout.extent) + glm::vec2(0.5f);
            // For a growth of 1.3 this tries 1.3 and then 1.15, and otherwise keeps the text's own
            // size. The room is the box or the text's own extent, whichever is larger, so a label
            // that already overflows may still grow in the other direction.
            for (float k : {grow, 0.5f * (1.0f + grow)}) {
                TextLayoutResult larger =
                    LayoutText(font_, text.text, size * k, box, text.alignment);
                if (larger.lines <= t.layout.lines && larger.extent.x <= room.x &&
                    larger.extent.y <= room.y) {
                    t.layout = std::move(larger);
                    break;
                }
            }
        }
        t.text = text.text;
        t.fontSize = size;
        t.grow = grow;
        t.box = box;
        t.alignment = int(text.alignment);
    }
    return t.layout;
}

// Fetches the glyphs of screen labels whose text has changed since their last layout, for the
// effect of Get on the atlas alone. Any start-over they cause then comes before this frame's
// layouts, not between the world's and the screen's.
void UiPass::TakeChangedScreenGlyphs() {
    if (!font_.loaded()) return;
    for (const auto& [text, t] : texts_) {
        // The slot's generation is compared before the text is touched, because the pointer may be
        // to an object that is gone.
        if (!t.screen || Object::SlotGeneration(t.slot) != t.objectGeneration) continue;
        if (text->text == t.text) continue;
        for (const uint32_t cp : DecodeUtf8(text->text)) font_.Get(cp);
    }
}

void UiPass::BeginFrame(const CameraView& view) {
    viewProjection_ = view.viewProjection;
    // These two add up over both passes of a frame, while quads_ starts again in each.
    triangles_ = 0;
    drawCalls_ = 0;
    // Labels not drawn last frame (gone, hidden or switched off) let go of their layout.
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (!it->second.seen) {
            it = texts_.erase(it);
        } else {
            it->second.seen = false;
            ++it;
        }
    }
    // After the clearing above, so only labels drawn last frame are looked at.
    TakeChangedScreenGlyphs();
    pressedButton_ = Input::PointerHeld() && UI::PressBeganOnControl()
                         ? UI::ButtonAt(Input::PointerPosition())
                         : nullptr;
    worldCanvases_.clear();
    screenCanvases_.clear();
    for (Canvas* c : Canvas::ActiveRoots())
        (c->IsScreenSpace() ? screenCanvases_ : worldCanvases_).push_back(c);
    // Higher orders come later and so lie on top; stable, so canvases of equal order keep the
    // order they were listed in.
    std::stable_sort(screenCanvases_.begin(), screenCanvases_.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    // One hint at a time, on the screen or in the world.
    std::vector<Canvas*> hints;
    // Runs parallel to the hints, so the index that comes back counts in both. An index outside
    // the list takes every hint away.
    std::vector<int> priorities;
    for (auto* list : {&screenCanvases_, &worldCanvases_})
        for (Canvas* c : *list)
            if (c->fit == CanvasFit::Hint) {
                hints.push_back(c);
                priorities.push_back(c->sortOrder);
            }
    const int shown = ShownHint(priorities);
    for (size_t i = 0; i < hints.size(); ++i)
        if (int(i) != shown)
            for (auto* list : {&screenCanvases_, &worldCanvases_})
                list->erase(std::remove(list->begin(), list->end(), hints[i]), list->end());
}

int UiPass::DrawWorld(int width, int height) {
    ForgetChangedParts();
    vertices_.clear();
    quads_ = 0;
    target_ = glm::vec2(float(width), float(height));
    // Where each canvas's floats begin, with the end of the last one added: canvases of two quads
    // and one quad give 0, 144 and 216.
    std::vector<size_t> starts;
    for (Canvas* c : worldCanvases_) {
        starts.push_back(vertices_.size());
        DrawCanvas(*c, true);
    }
    starts.push_back(vertices_.size());
    FitWorldLabels(starts);
    Submit(true);
    return quads_;
}

// Measures each world canvas by its vertices on the screen, asks FitLabels where it should go and
// rewrites the vertices to match. Labels, places and starts share the index of worldCanvases_, so
// a canvas that drew nothing still gets an entry.
void UiPass::FitWorldLabels(const std::vector<size_t>& starts) {
    std::vector<LabelOnScreen> labels;
    for (size_t i = 0; i + 1 < starts.size(); ++i) {
        LabelOnScreen& label = labels.emplace_back();
        const Canvas& canvas = *worldCanvases_[i];
        label.fit = canvas.fit;
        label.priority = canvas.sortOrder;
        label.depth = (viewProjection_ * glm::vec4(canvas.transform().position(), 1.0f)).w;
        if (starts[i] == starts[i + 1]) continue;
        // Starts inside out, so that the first vertex sets both corners.
        label.box = {glm::vec2(1e30f), glm::vec2(-1e30f)};
        for (size_t v = starts[i]; v < starts[i + 1]; v += kFloatsPerVertex) {
            const glm::vec2 p(vertices_[v], vertices_[v + 1]);
            label.box.min = glm::min(label.box.min, p);
            label.box.max = glm::max(label.box.max, p);
        }
    }
    std::optional<Rect> player;
    if (const std::vector<GameObject*> tagged = Engine::Get().FindWithTag("Player");
        !tagged.empty())
        player = ScreenBoxOf(*tagged.front(), viewProjection_, target_);
    std::vector<Rect> hazards;
    // The hazards' boxes are gathered only when a hint is among the labels.
    if (std::any_of(labels.begin(), labels.end(),
                    [](const LabelOnScreen& l) { return l.fit == CanvasFit::Hint; }))
        hazards = HazardScreenBoxes(viewProjection_, target_);
    const std::vector<LabelPlacement> places = FitLabels(
        labels, target_, player ? &*player : nullptr, LabelFitRules::ForScreen(target_), hazards);
    // Moved, scaled and faded in place; what is not shown leaves the batch.
    size_t kept = 0;
    for (size_t i = 0; i < places.size(); ++i) {
        const LabelPlacement& place = places[i];
        if (place.alpha <= 0.0f) continue;
        const glm::vec2 c = labels[i].box.center();
        for (size_t v = starts[i]; v < starts[i + 1];
             v += kFloatsPerVertex, kept += kFloatsPerVertex) {
            // Writes never get ahead of reads: kept falls behind v once a label is left out and is
            // otherwise equal to it, so moving down within the same vector loses nothing.
            float* out = &vertices_[kept];
            if (kept != v) std::copy_n(&vertices_[v], kFloatsPerVertex, out);
            // Scaled about the middle of the label's box, then moved: with the middle at 100, a
            // vertex at 120, a scale of 0.5 and an offset of 30 give 140.
            const glm::vec2 p = c + (glm::vec2(out[0], out[1]) - c) * place.scale + place.offset;
            out[0] = p.x;
            out[1] = p.y;
            if (labels[i].fit == CanvasFit::Hint) out[2] = -0.999f;  // a hint reads over the scene
            out[8] *= place.alpha;
            if (KindOf(out[kModeOffset]) == 1) out[10] *= place.alpha;  // a glyph's outline too
        }
    }
    quads_ -=
        int((vertices_.size() - kept) / (size_t(6) * kFloatsPerVertex));  // six corners a quad
    vertices_.resize(kept);
}

int UiPass::DrawScreen(int width, int height) {
    ForgetChangedParts();
    vertices_.clear();
    quads_ = 0;
    target_ = glm::vec2(float(width), float(height));
    // Layout is in the input's screen pixels; the frame may be drawn at another size.
    const glm::vec2 screen = Input::ScreenSize();
    // An input screen 1000 wide drawn into a target of 500 gives 0.5; a screen size of zero leaves
    // the scale at 1.
    pixelScale_ = glm::vec2(screen.x > 0 ? target_.x / screen.x : 1.0f,
                            screen.y > 0 ? target_.y / screen.y : 1.0f);
    for (Canvas* c : screenCanvases_) DrawCanvas(*c, false);
    Submit(false);
    return quads_;
}

// Compares halfway between the whole modes, so that the float need not be exact: 0 is solid, 1 a
// glyph, 2 the rounded box, and from 3 up the other shapes.
int UiPass::KindOf(float mode) {
    if (mode < kGlyph - 0.5f) return 0;
    if (mode < kGlyph + 0.5f) return 1;
    return mode < kFirstSprite + float(int(SpriteShape::Rounded)) + 0.5f ? 2 : 3;
}

// Brings the texture up to date with the font's atlas. It works on whatever texture is bound, so
// Submit binds the atlas first.
void UiPass::UploadGlyphs() {
    constexpr int n = FontAtlas::kAtlasSize;
    // Glyph rows are packed a byte a pixel. At the default alignment of 4, a glyph 13 wide would
    // be read as rows of 16 and come out slanted.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (font_.generation() != atlasGeneration_) {
        // Empty but for the glyphs that follow, as the atlas is after a start-over:
        // zeros a band of rows at a time, not a whole atlas's worth at once.
        constexpr int kRows = 32;
        // The atlas's size must be a multiple of the band's height, or the last band would reach
        // past the texture and be refused.
        static const std::vector<uint8_t> zeros(size_t(n) * kRows, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, n, n, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
        for (int y = 0; y < n; y += kRows)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, n, kRows, GL_RED, GL_UNSIGNED_BYTE,
                            zeros.data());
        atlasGeneration_ = font_.generation();
    }
    // After the clearing, which would otherwise wipe them out.
    for (const FontAtlas::PendingGlyph& g : font_.TakePending())
        glTexSubImage2D(GL_TEXTURE_2D, 0, g.x, g.y, g.width, g.height, GL_RED, GL_UNSIGNED_BYTE,
                        g.pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// Sends the collected vertices to the GPU and draws them in as few calls as their overlaps allow.
// With nothing to draw it returns before any GL call, and glyphs still pending wait for the next
// call that has vertices.
void UiPass::Submit(bool depthTested) {
    if (vertices_.empty()) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_.id());
    if (font_.loaded() && font_.version() != atlasVersion_) {
        UploadGlyphs();
        atlasVersion_ = font_.version();
        font_.ReleaseFilePages();
    }
    glBindVertexArray(vao_.id());
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target's stays right: half-clear over opaque gives 0.5
    // + 1 * 0.5 = 1, where the colour's factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const GLsizei count = GLsizei(vertices_.size() / kFloatsPerVertex);
    if (depthTested) {
        // World-space elements stand in the scene: what is in front of them hides them.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // Tested but not written, so that the clear parts of a label's quads hide nothing drawn
        // after them.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    // Runs of triangles of one kind, in the order they were laid down; runs of
    // one kind merge into one draw where what overlaps keeps its order, so that
    // what is drawn later still lies on top.
    runs_.clear();
    // Steps by whole triangles; reading the first vertex's mode is enough, since all three corners
    // of a triangle carry the same one.
    for (GLsizei first = 0; first < count;) {
        const int kind = KindOf(vertices_[size_t(first) * kFloatsPerVertex + kModeOffset]);
        GLsizei end = first + 3;
        while (end < count &&
               KindOf(vertices_[size_t(end) * kFloatsPerVertex + kModeOffset]) == kind)
            end += 3;
        UiRun run{kind, int(first), int(end - first), glm::vec2(1e30f), glm::vec2(-1e30f)};
        for (GLsizei v = first; v < end; ++v) {
            const glm::vec2 p(vertices_[size_t(v) * kFloatsPerVertex],
                              vertices_[size_t(v) * kFloatsPerVertex + 1]);
            run.min = glm::min(run.min, p);
            run.max = glm::max(run.max, p);
        }
        // A pixel whose centre the box's edge passes may still be touched.
        run.min -= 1.0f;
        run.max += 1.0f;
        runs_.push_back(run);
        first = end;
    }
    const std::vector<UiBatch> batches = MergeUiRuns(runs_);
    // Copies the vertices in batch order, so that each batch is one unbroken range. If runs 0 and
    // 2 are boxes and run 1 is text clear of run 2, the order becomes 0, 2, 1 and two draws do for
    // three.
    ordered_.clear();
    for (const UiBatch& b : batches)
        for (int r : b.runs) {
            const auto from = vertices_.begin() + long(runs_[size_t(r)].first) * kFloatsPerVertex;
            ordered_.insert(ordered_.end(), from,
                            from + long(runs_[size_t(r)].count) * kFloatsPerVertex);
        }
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(ordered_.size() * sizeof(float)), ordered_.data(),
                 GL_STREAM_DRAW);
    // A uniform belongs to its program, so each program used gets the size once in a call, and
    // again in the next, where the target may differ.
    bool screenSizeSet[kKinds] = {};
    GLint first = 0;
    for (const UiBatch& b : batches) {
        GLsizei n = 0;
        for (int r : b.runs) n += runs_[size_t(r)].count;
        ShaderProgram& program = programs_[b.kind];
        if (!program.Use()) {
            // A program that cannot be used loses its batch, but its vertices are still stepped
            // over, or every later batch would draw the wrong ones.
            first += n;
            continue;
        }
        if (!screenSizeSet[b.kind]) {
            glUniform2f(program.Uniform("uScreenSize"), target_.x, target_.y);
            screenSizeSet[b.kind] = true;
        }
        glDrawArrays(GL_TRIANGLES, first, n);
        ++drawCalls_;
        first += n;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    triangles_ += count / 3;
}

}  // namespace eng
