#pragma once
// Frames as PNG files: reading back the bound framebuffer and writing it out.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom
    // Pixel (x, y) with y from the top; RGBA.
    const uint8_t* At(int x, int y) const {
        return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    }
};

// The bound framebuffer's pixels (needs a current GL context), top row first.
Pixels ReadFramebuffer(int width, int height);
// Writes `image` as a PNG; false (with the reason in *error) if it cannot.
bool WritePng(const std::string& path, const Pixels& image, std::string* error);
// Reads a PNG (tests, tools); an empty image if it cannot.
Pixels ReadPng(const std::string& path);

}  // namespace eng
