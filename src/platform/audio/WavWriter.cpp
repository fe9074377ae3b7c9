/*
 * Lays out a RIFF file front to back in one pass: Save works out every size from the sample count
 * before writing, and U32 and U16 emit the header integers low byte first whatever the host's
 * order.
 */
#include "platform/audio/WavWriter.h"

#include <cstdint>
#include <cstdio>

#include "platform/Log.h"

namespace {
void U32(std::FILE* f, uint32_t v) {
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::fwrite(b, 1, 4, f);
}
void U16(std::FILE* f, uint16_t v) {
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
}
}  // namespace

bool WavWriter::Save(const std::string& path) const {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        Debug::LogError("Cannot write the sound file '" + path + "'");
        return false;
    }
    const uint32_t data = static_cast<uint32_t>(samples_.size() * sizeof(float));
    std::fwrite("RIFF", 1, 4, f);
    // Counts the bytes after this field: the WAVE tag, then the fmt, fact and data chunks with
    // their 8-byte headers. Ten frames make data 80, so this is 4 + 26 + 12 + 88 = 130.
    U32(f, 4 + (8 + 18) + (8 + 4) + (8 + data));
    std::fwrite("WAVE", 1, 4, f);
    std::fwrite("fmt ", 1, 4, f);
    U32(f, 18);
    U16(f, 3);  // IEEE float
    U16(f, 2);
    U32(f, static_cast<uint32_t>(rate_));
    U32(f, static_cast<uint32_t>(rate_) * 2 * sizeof(float));
    U16(f, 2 * sizeof(float));
    U16(f, 32);
    U16(f, 0);
    std::fwrite("fact", 1, 4, f);
    U32(f, 4);
    U32(f, static_cast<uint32_t>(frames()));
    std::fwrite("data", 1, 4, f);
    U32(f, data);
    // Little-endian floats on every platform we build for.
    std::fwrite(samples_.data(), sizeof(float), samples_.size(), f);
    const bool ok = std::ferror(f) == 0;
    // fclose flushes what is still buffered, so a full disk may show only here. It is tested first
    // so that the file is closed even after a failed write.
    if (std::fclose(f) != 0 || !ok) {
        Debug::LogError("Cannot write the sound file '" + path + "'");
        return false;
    }
    return true;
}
