/*
 * Copies the framebuffer's pixels back from GL, turns them into tightly packed top-down RGB and
 * hands them to the PNG writer, stopping at the first step that fails.
 */
#include "platform/backends/glfw_gles/Screenshot.h"

#include <GLES2/gl2.h>

#include <cstdint>
#include <cstring>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

bool SaveFramebufferPng(const std::string& path, int width, int height, std::string* error) {
    if (width <= 0 || height <= 0) {
        if (error) *error = "the window has no area";
        return false;
    }
    // Widened before multiplying, so the byte counts below are computed in size_t rather than int.
    const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
    std::vector<uint8_t> rgba(w * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
        if (error) *error = "glReadPixels failed (GL error " + std::to_string(e) + ")";
        return false;
    }
    // GL's rows run bottom-up, a PNG's top-down; alpha is dropped so the shot looks as the
    // window did, whatever the framebuffer kept in it.
    std::vector<uint8_t> rgb(w * h * 3);
    for (size_t y = 0; y < h; ++y) {
        // Destination row y takes source row h - 1 - y: with h = 3, rows 0, 1, 2 come from 2, 1,
        // 0.
        const uint8_t* src = rgba.data() + (h - 1 - y) * w * 4;
        uint8_t* dst = rgb.data() + y * w * 3;
        for (size_t x = 0; x < w; ++x) {
            dst[x * 3 + 0] = src[x * 4 + 0];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    // The last argument is the row stride in bytes; the rows carry no padding, so it is width * 3.
    if (!stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3)) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}
