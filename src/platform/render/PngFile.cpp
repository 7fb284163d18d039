#include "platform/render/PngFile.h"

#include <cstdlib>
#include <cstring>

#include "platform/core/WholeFile.h"
#include "platform/render/Gl.h"

// Static, so that another file of the program may carry its own copy of stb.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace eng {

Pixels ReadFramebuffer(int width, int height) {
    Pixels img;
    if (width <= 0 || height <= 0) return img;
    img.width = width;
    img.height = height;
    img.rgba.resize(size_t(width) * size_t(height) * 4);
    // An alignment of 8 left set elsewhere would pad rows of odd width, and the read would run
    // past the end of the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    // GL counts rows from the bottom; images from the top.
    const size_t row = size_t(width) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from both ends inwards: of 5 rows, 0 and 4 then 1 and 3 change places, and row 2
    // stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = &img.rgba[size_t(y) * row];
        uint8_t* b = &img.rgba[size_t(height - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    // The frame is shown opaque whatever alpha the blending left behind.
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

bool WritePng(const std::string& path, const Pixels& image, std::string* error) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < size_t(image.width) * image.height * 4) {
        if (error) *error = "no image to write";
        return false;
    }
    // Encoded in memory and written by us: stb's own file writer does not look
    // at what its writes return, and a full disk would pass for a written image.
    int size = 0;
    unsigned char* png = stbi_write_png_to_mem(image.rgba.data(), image.width * 4, image.width,
                                               image.height, 4, &size);
    if (!png) {
        if (error) *error = "cannot encode the image for " + path;
        return false;
    }
    const std::string err = WriteFileInPlace(
        path, std::string_view(reinterpret_cast<const char*>(png), size_t(size)), 0666);
    std::free(png);
    if (!err.empty()) {
        if (error) *error = err;
        return false;
    }
    return true;
}

Pixels ReadPng(const std::string& path) {
    Pixels img;
    int w = 0, h = 0, n = 0;
    // The last argument makes stb expand any PNG to four channels; n only receives the file's own
    // count.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) return img;
    img.width = w;
    img.height = h;
    img.rgba.assign(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    return img;
}

}  // namespace eng
