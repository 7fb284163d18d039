/*
 * Builds a framebuffer with one colour and one depth attachment, for drawing into and reading
 * back. Create picks a texture or a renderbuffer for the colour, and records the size and sample
 * count only once the driver reports the framebuffer complete. DepthOf looks for a depth
 * renderbuffer in an existing framebuffer, which can then be passed to Create as the shared depth.
 * Bind and Read need a Create that succeeded, and both leave the target bound.
 */
#include "platform/render/RenderTarget.h"

#include <algorithm>

namespace eng {

bool RenderTarget::Create(int width, int height, std::string* error, bool sampled, int samples,
                          GLuint sharedDepth) {
    // Comes before the size check, so a refused size also leaves the target empty, with width and
    // height 0.
    Release();
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
        if (error)
            *error = "a frame of " + std::to_string(width) + " x " + std::to_string(height) +
                     " is not possible here";
        return false;
    }
    // The texture below is single-sampled and a framebuffer's attachments must agree in sample
    // count, so the depth has to be single-sampled too.
    if (sampled) samples = 0;
    if (samples > 0) {
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        // Asking for 8 where the driver offers 4 gives 4, and samples() then reports 4.
        samples = std::min(samples, int(most));
    }
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    fbo_ = GlFramebuffer::Create();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_.id());
    if (sampled) {
        colorTexture_ = GlTexture::Create();
        glBindTexture(GL_TEXTURE_2D, colorTexture_.id());
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               colorTexture_.id(), 0);
    } else {
        color_ = GlRenderbuffer::Create();
        glBindRenderbuffer(GL_RENDERBUFFER, color_.id());
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, std::max(samples, 0), GL_RGBA8, width,
                                         height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  color_.id());
    }
    // A borrowed depth buffer is single-sampled, so a multisampled target makes its own even when
    // one was passed in.
    if (sharedDepth != 0 && samples == 0) {
        sharedDepth_ = sharedDepth;
    } else {
        depth_ = GlRenderbuffer::Create();
        glBindRenderbuffer(GL_RENDERBUFFER, depth_.id());
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, std::max(samples, 0),
                                         GL_DEPTH_COMPONENT24, width, height);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              depthRenderbuffer());
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Whatever was bound before stays bound: creating a target draws nowhere new.
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (!ok) {
        Release();
        if (error) *error = "the offscreen framebuffer is incomplete";
        return false;
    }
    width_ = width;
    height_ = height;
    samples_ = std::max(samples, 0);
    return true;
}

void RenderTarget::Release() {
    fbo_.Reset();
    color_.Reset();
    depth_.Reset();
    colorTexture_.Reset();
    // The borrowed buffer is only forgotten here, since its owner deletes it.
    sharedDepth_ = 0;
    width_ = height_ = samples_ = 0;
}

GLuint RenderTarget::DepthOf(GLuint framebuffer, int width, int height) {
    if (framebuffer == 0) return 0;
    GLint previous = 0, previousRenderbuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &previousRenderbuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    GLint type = GL_NONE, name = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    // A depth texture or an absent attachment leaves the name at 0: the size query is skipped, w
    // and h stay 0, and the result is 0.
    if (type == GL_RENDERBUFFER)
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
    GLint w = 0, h = 0, samples = 1;
    if (name != 0) {
        glBindRenderbuffer(GL_RENDERBUFFER, GLuint(name));
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &w);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &h);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &samples);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, GLuint(previousRenderbuffer));
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    // A 540 x 960 buffer with 4 samples is turned down for a 540 x 960 request, as is a
    // single-sampled one of another size.
    return w == width && h == height && samples == 0 ? GLuint(name) : 0;
}

void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_.id());
}

// Goes to framebuffer 0, not to whatever was bound before Bind.
void RenderTarget::Unbind() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Pixels RenderTarget::Read() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_.id());
    Pixels img = ReadFramebuffer(width_, height_);
    return img;
}

}  // namespace eng
