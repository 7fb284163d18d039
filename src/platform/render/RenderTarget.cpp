#include "platform/render/RenderTarget.h"

namespace eng {

bool RenderTarget::Create(int width, int height, std::string* error) {
    Release();
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
        if (error) *error = "a frame of " + std::to_string(width) + " x " + std::to_string(height) + " is not possible here";
        return false;
    }
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        Release();
        if (error) *error = "the offscreen framebuffer is incomplete";
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

void RenderTarget::Release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    fbo_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

void RenderTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }

void RenderTarget::Unbind() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

Pixels RenderTarget::Read() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    Pixels img = ReadFramebuffer(width_, height_);
    return img;
}

}  // namespace eng
