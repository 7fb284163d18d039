#pragma once
// An offscreen framebuffer of a given size (colour and depth): frames that are
// read back rather than shown (screenshots, benchmarks, render tests), and the
// renderer's 3D pass when it draws below the output's resolution.
#include <string>

#include "platform/render/GlHandle.h"
#include "platform/render/PngFile.h"

namespace eng {

class RenderTarget {
  public:
    RenderTarget() = default;
    ~RenderTarget() { Release(); }
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // (Re)creates the buffers; false with the reason in *error. A sampled
    // target keeps its colour in a texture (linear filtering) that a later
    // pass can read; otherwise in a renderbuffer, multisampled with `samples`
    // above 0 (at most what the driver offers), to be resolved by a blit.
    bool Create(int width, int height, std::string* error, bool sampled = false, int samples = 0);
    void Release();
    // Draws go here until Unbind (the window's framebuffer again).
    void Bind() const;
    GLuint framebuffer() const { return fbo_.id(); }
    GLuint colorTexture() const { return colorTexture_.id(); }  // sampled targets only
    static void Unbind();
    // The target's pixels, top row first.
    Pixels Read() const;
    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }

  private:
    GlFramebuffer fbo_;
    GlRenderbuffer color_, depth_;
    GlTexture colorTexture_;
    int width_ = 0, height_ = 0, samples_ = 0;
};

}  // namespace eng
