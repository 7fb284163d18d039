#pragma once
// Draws the user interface over the 3D frame: world-space canvases where their
// objects stand, then screen-space canvases in sort order. Images (plain or as
// a built-in sprite shape, with fill amounts), text labels in the game's font,
// sliders through their fill element, and buttons with a pressed and a disabled look.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Camera.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/ShaderProgram.h"

namespace eng {

class Canvas;
class GameObject;

class UiPass {
public:
    // Loads `fontPath` (FontAtlas::FindDefaultFont() when empty). A missing font
    // is not an error: labels are then left out, with one warning.
    bool Init(std::string* error, const std::string& fontPath = {});
    void Release();
    // Draws into the bound framebuffer of width x height pixels; returns the number of quads.
    int Draw(int width, int height, const CameraView& view);
    FontAtlas& font() { return font_; }

private:
    // How an element's own box (from (0, 0) to its unscaled size) lands on the frame.
    struct Frame {
        bool world = false;
        bool valid = true;
        glm::vec2 size{1.0f};
        // Screen: pixels = origin + p * axis (axis per unit of box).
        glm::vec2 origin{0.0f}, axis{1.0f};
        // World: the element's corners (bottom left, bottom right, top left).
        glm::vec3 bl{0.0f}, br{0.0f}, tl{0.0f};
        // Screen: turns about pivots (pixels, angle in radians), the element's own first,
        // then its UI parents', as their transforms' z rotations say.
        struct Turn {
            glm::vec2 pivot;
            float cos, sin;
        };
        std::vector<Turn> turns;
        // A pressed button shrinks its subtree about this point.
        glm::vec2 pressCentre{0.0f};
        float pressScale = 1.0f;
    };
    // Pixels (x, y) and depth (z, world-space elements only) of a point of the element's box.
    glm::vec3 Map(const Frame& f, glm::vec2 p) const;
    bool MakeFrame(const GameObject& go, bool world, Frame& f) const;
    void DrawTree(const GameObject& go, bool world, float pressScale, glm::vec2 pressCentre);
    // `extra` goes to the box attribute (glyphs: the outline's alpha and grey).
    void Quad(const Frame& f, glm::vec2 a, glm::vec2 b, glm::vec2 uvA, glm::vec2 uvB, glm::vec4 color, float mode,
              glm::vec2 extra = glm::vec2(0.0f));
    // One triangle of an image, given in its box; `mode` picks a plain colour or a sprite shape.
    void Triangle(const Frame& f, glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color, float mode);
    void ImageShape(const Frame& f, int type, int method, float fill, glm::vec4 color, float mode);

    ShaderProgram program_;
    GLuint vao_ = 0, buffer_ = 0, atlasTexture_ = 0;
    uint64_t atlasVersion_ = ~0ull;
    FontAtlas font_;
    bool warnedNoFont_ = false;
    std::vector<float> vertices_;
    int quads_ = 0;
    // This frame's target and camera.
    glm::vec2 target_{1.0f}, pixelScale_{1.0f};
    glm::mat4 viewProjection_{1.0f};
};

}  // namespace eng
