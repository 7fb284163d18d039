#pragma once
// OpenGL ES 3.0 for the renderer: the same calls and GLSL ES 3.00 that WebGL 2
// offers, so that the web build reuses every pass unchanged.
#include <GLES3/gl3.h>
