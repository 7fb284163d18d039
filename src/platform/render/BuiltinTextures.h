#pragma once
// The textures a material can name as its main texture ("track_tiles",
// "hazard_stripes", "checker"), made in code once per GL context: the game ships no image
// files. Each is white-based so that the material colour tints it.
#include <string>
#include <unordered_map>

#include "platform/render/Gl.h"

namespace eng {

class BuiltinTextures {
public:
    ~BuiltinTextures() { Release(); }
    void Init();
    void Release();
    // The texture of that name, 0 for a name that is not built in.
    GLuint Find(const std::string& name) const;

private:
    std::unordered_map<std::string, GLuint> textures_;
};

}  // namespace eng
