#pragma once
// GL objects that own themselves: one move-only handle per kind (buffers,
// textures, vertex arrays, framebuffers, renderbuffers, programs). A handle
// deletes its object when it is reset, reassigned or destroyed, so every owner
// must go while the context that made it is still current: the renderer's
// Shutdown and the shells' Close do that before the window goes.
#include "platform/render/Gl.h"

namespace eng {

namespace gl_detail {
inline void GenBuffer(GLuint* id) {
    glGenBuffers(1, id);
}
inline void DeleteBuffer(GLuint id) {
    glDeleteBuffers(1, &id);
}
inline void GenTexture(GLuint* id) {
    glGenTextures(1, id);
}
inline void DeleteTexture(GLuint id) {
    glDeleteTextures(1, &id);
}
inline void GenVertexArray(GLuint* id) {
    glGenVertexArrays(1, id);
}
inline void DeleteVertexArray(GLuint id) {
    glDeleteVertexArrays(1, &id);
}
inline void GenFramebuffer(GLuint* id) {
    glGenFramebuffers(1, id);
}
inline void DeleteFramebuffer(GLuint id) {
    glDeleteFramebuffers(1, &id);
}
inline void GenRenderbuffer(GLuint* id) {
    glGenRenderbuffers(1, id);
}
inline void DeleteRenderbuffer(GLuint id) {
    glDeleteRenderbuffers(1, &id);
}
inline void GenProgram(GLuint* id) {
    *id = glCreateProgram();
}
inline void DeleteProgram(GLuint id) {
    glDeleteProgram(id);
}
}  // namespace gl_detail

template <void (*Gen)(GLuint*), void (*Delete)(GLuint)>
class GlHandle {
  public:
    GlHandle() = default;
    ~GlHandle() { Reset(); }
    GlHandle(const GlHandle&) = delete;
    GlHandle& operator=(const GlHandle&) = delete;
    GlHandle(GlHandle&& other) noexcept : id_(other.id_) { other.id_ = 0; }
    GlHandle& operator=(GlHandle&& other) noexcept {
        if (this != &other) {
            Reset();
            id_ = other.id_;
            other.id_ = 0;
        }
        return *this;
    }

    // A new object of this kind (needs a current context).
    static GlHandle Create() {
        GlHandle h;
        Gen(&h.id_);
        return h;
    }
    // Deletes the object now; the handle is empty after.
    void Reset() {
        if (id_) Delete(id_);
        id_ = 0;
    }
    GLuint id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }

  private:
    GLuint id_ = 0;
};

using GlBuffer = GlHandle<gl_detail::GenBuffer, gl_detail::DeleteBuffer>;
using GlTexture = GlHandle<gl_detail::GenTexture, gl_detail::DeleteTexture>;
using GlVertexArray = GlHandle<gl_detail::GenVertexArray, gl_detail::DeleteVertexArray>;
using GlFramebuffer = GlHandle<gl_detail::GenFramebuffer, gl_detail::DeleteFramebuffer>;
using GlRenderbuffer = GlHandle<gl_detail::GenRenderbuffer, gl_detail::DeleteRenderbuffer>;
using GlProgram = GlHandle<gl_detail::GenProgram, gl_detail::DeleteProgram>;

}  // namespace eng
