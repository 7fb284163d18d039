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
    // `sharedDepth`, when given, is a single-sampled depth renderbuffer of the
    // same size (see DepthOf) that the target draws with instead of its own:
    // another target's, whose depth is not needed while this one is drawn to.
    bool Create(int width, int height, std::string* error, bool sampled = false, int samples = 0,
                GLuint sharedDepth = 0);
    void Release();
    // The depth renderbuffer of `framebuffer` if it has a single-sampled one
    // of width x height pixels, else 0 (the window's own framebuffer gives 0).
    static GLuint DepthOf(GLuint framebuffer, int width, int height);
    // The renderbuffer its depth is drawn into: its own or the shared one.
    GLuint depthRenderbuffer() const { return sharedDepth_ ? sharedDepth_ : depth_.id(); }
    GLuint sharedDepth() const { return sharedDepth_; }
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
    GLuint sharedDepth_ = 0;  // not owned
    int width_ = 0, height_ = 0, samples_ = 0;
};

}  // namespace eng
