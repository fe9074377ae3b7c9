#pragma once
// Saves what the current GL context has drawn (its back buffer, before the swap) as a PNG.
#include <string>

// Reads the framebuffer's width × height pixels and writes them, top row first, as an RGB
// PNG. False, with the reason in *error, when the pixels cannot be read or the file cannot
// be written.
bool SaveFramebufferPng(const std::string& path, int width, int height, std::string* error);
