#pragma once
// An offscreen framebuffer of a given size (colour and depth), for frames that
// are read back rather than shown: screenshots, benchmarks, render tests.
#include <string>

#include "platform/render/Gl.h"
#include "platform/render/PngFile.h"

namespace eng {

class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget() { Release(); }
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // (Re)creates the buffers; false with the reason in *error.
    bool Create(int width, int height, std::string* error);
    void Release();
    // Draws go here until Unbind (the window's framebuffer again).
    void Bind() const;
    static void Unbind();
    // The target's pixels, top row first.
    Pixels Read() const;
    int width() const { return width_; }
    int height() const { return height_; }

private:
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace eng
