#pragma once
// Draws the user interface over the 3D frame: world-space canvases where their
// objects stand, then screen-space canvases in sort order. Images (plain or as
// a built-in sprite shape, with fill amounts), text labels in the game's font,
// sliders through their fill element, and buttons with a pressed and a disabled look.
#include <glm/glm.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/CameraView.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/SpriteShapes.h"
#include "platform/render/TextLayout.h"
#include "platform/render/UiBatches.h"
#include "platform/ui/UILayoutStep.h"

namespace eng {

class Button;
class Canvas;
class GameObject;
class Image;
class Text;

class UiPass {
  public:
    // Loads `fontPath` (FontAtlas::FindDefaultFont() when empty). A missing font
    // is not an error: labels are then left out, with one warning.
    bool Init(std::string* error, const std::string& fontPath = {});
    void Release();
    // Builds the programs of every kind of element now rather than on their
    // first draws (a failure shows at the draw).
    void Build();
    // Finds this frame's canvases; call before the two draws.
    void BeginFrame(const CameraView& view);
    // World-space canvases into the bound framebuffer of width x height pixels
    // (the 3D pass's, whose depth hides them behind what is in front), then the
    // screen-space ones into the bound one (the output's, at its own
    // resolution). Each returns the number of quads it drew.
    int DrawWorld(int width, int height);
    int DrawScreen(int width, int height);
    FontAtlas& font() { return font_; }
    // Triangles drawn since BeginFrame.
    long triangles() const { return triangles_; }
    int drawCalls() const { return drawCalls_; }  // this frame's, world and screen

  private:
    // A turn about a pivot (pixels, angle in radians), as a UI element's transform's z
    // rotation says.
    struct Turn {
        glm::vec2 pivot;
        float cos, sin;
    };
    // How an element's own box (from (0, 0) to its unscaled size) lands on the frame.
    struct Frame {
        bool world = false;
        glm::vec2 size{1.0f};
        // Screen: pixels = origin + p * axis (axis per unit of box).
        glm::vec2 origin{0.0f}, axis{1.0f};
        // World: the element's corners (bottom left, bottom right, top left).
        glm::vec3 bl{0.0f}, br{0.0f}, tl{0.0f};
        // Screen: turns_[turnsFrom, turnsTo), the element's own and its UI parents' up to
        // the nearest canvas; the last (the element's own) applies first.
        size_t turnsFrom = 0, turnsTo = 0;
        // A pressed button shrinks its subtree about this point.
        glm::vec2 pressCentre{0.0f};
        float pressScale = 1.0f;
    };
    // What an element hands its children as its canvas is drawn from the root down.
    struct Down {
        const Canvas* root = nullptr;
        float pixelsPerUnit = 1.0f;     // screen: the canvas's scale
        UILayoutStep scaled, unscaled;  // where the children are laid out (CanvasRect, Size)
        size_t turnsFrom = 0;           // screen: the first of the children's parents' turns
        float pressScale = 1.0f;
        glm::vec2 pressCentre{0.0f};
    };
    // What of an object the pass draws, looked up once and kept while no component
    // comes, goes or switches and the hierarchy stands (between those, the
    // components an object has cannot change).
    struct Parts {
        const UIRect* rect = nullptr;
        const Canvas* canvas = nullptr;
        const Button* button = nullptr;
        const Image* image = nullptr;
        const Text* text = nullptr;
        std::string sprite;  // the image's sprite name when `shape` was found
        SpriteShape shape = SpriteShape::None;
    };
    Parts& PartsOf(const GameObject& go);
    // Lets go of the kept parts when components or the hierarchy changed.
    void ForgetChangedParts();
    // Pixels (x, y) and depth (z, world-space elements only) of a point of the element's box.
    glm::vec3 Map(const Frame& f, glm::vec2 p) const;
    // The element's frame from its parent's layout; false for no UIRect, or a world-space
    // element behind the camera. `children` becomes what its children start from.
    bool MakeFrame(const GameObject& go, const Parts& parts, bool world, const Down& down, Frame& f,
                   Down& children);
    void DrawCanvas(const Canvas& canvas, bool world);
    void DrawTree(const GameObject& go, bool world, const Down& down);
    // `extra` goes to the box attribute (glyphs: the outline's alpha and grey).
    void Quad(const Frame& f, glm::vec2 a, glm::vec2 b, glm::vec2 uvA, glm::vec2 uvB,
              glm::vec4 color, float mode, glm::vec2 extra = glm::vec2(0.0f));
    // One triangle of an image, given in its box; `mode` picks a plain colour or a sprite shape.
    void Triangle(const Frame& f, glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color,
                  float mode);
    void ImageShape(const Frame& f, int type, int method, float fill, glm::vec4 color, float mode);

    // Fits the world canvases drawn into vertices_ (canvas i's from starts[i] to starts[i + 1])
    // among each other, on the screen and off the player (LabelFit.h).
    void FitWorldLabels(const std::vector<size_t>& starts);
    // Uploads the atlas if it changed and draws vertices_ with blending.
    void Submit(bool depthTested);
    // Copies the font's new glyphs to the bound atlas texture, cleared first after a start-over.
    void UploadGlyphs();
    // The label's layout, laid out again only when its text, size, box,
    // alignment or the atlas's generation changed.
    // `grow`: how much larger the label may be drawn (screen-space labels under
    // the larger-texts setting), as far as its box holds it no worse than at its size.
    const TextLayoutResult& LayoutOf(const Text& text, glm::vec2 box, bool screen,
                                     float grow = 1.0f);

    // One program per kind of element, in this order: plain colour, glyph,
    // rounded box, the other sprite shapes.
    static constexpr int kKinds = 4;
    static int KindOf(float mode);
    ShaderProgram programs_[kKinds];
    GlVertexArray vao_;
    GlBuffer buffer_;
    GlTexture atlasTexture_;
    uint64_t atlasVersion_ = ~0ull;
    uint32_t atlasGeneration_ = ~0u;  // the font's start-over the texture holds
    // Its glyphs are copied to atlasTexture_ as they come: no CPU copy of the atlas.
    FontAtlas font_{false};
    bool warnedNoFont_ = false;
    std::vector<float> vertices_;
    std::vector<float> ordered_;  // vertices_ in the order of the merged draws
    std::vector<UiRun> runs_;
    int quads_ = 0;
    long triangles_ = 0;
    int drawCalls_ = 0;
    std::vector<Canvas*> worldCanvases_, screenCanvases_;
    const Button* pressedButton_ = nullptr;  // under a held pointer whose press began on a control
    std::vector<Turn> turns_;  // the drawn element's and its parents' (Frame::turnsFrom)
    std::unordered_map<const GameObject*, Parts> parts_;
    uint64_t partsHierarchy_ = 0, partsSwitches_ = 0;  // the epochs parts_ was kept under
    struct LaidOutText {
        std::string text;
        float fontSize = 0.0f;
        float grow = 1.0f;
        glm::vec2 box{0.0f};
        int alignment = -1;
        uint32_t generation = 0;
        bool seen = false;
        bool screen = false;  // drawn in the screen pass
        // The label as an object handle (Object::Slot), to tell it still exists.
        uint32_t slot = 0, objectGeneration = 0;
        TextLayoutResult layout;
    };
    // Puts the glyphs of the screen labels whose text changed since their last
    // drawing into the atlas now, before the world pass draws with it: an upload
    // while a draw that samples the atlas is pending makes the rasteriser finish
    // everything first.
    void TakeChangedScreenGlyphs();
    std::unordered_map<const Text*, LaidOutText> texts_;
    // This frame's target and camera.
    glm::vec2 target_{1.0f}, pixelScale_{1.0f};
    glm::mat4 viewProjection_{1.0f};
};

}  // namespace eng
