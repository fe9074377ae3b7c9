/*
 * Filters log messages by a process-wide switch and level, then hands them to one sink or to
 * stderr. The shorthand calls go through Write, which asks Logs first. LogCapture borrows the same
 * shared level and sink while it lives, so it affects logging everywhere.
 */
#include "platform/Log.h"

#include <cstdio>

namespace {
LogLevel g_level = LogLevel::Info;
bool g_enabled = true;
Debug::Sink g_sink;

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Off:
            return "off";
    }
    // Reached only by a value cast from outside the enum.
    return "?";
}
}  // namespace

void Debug::Log(const std::string& m) {
    Write(LogLevel::Info, m);
}
void Debug::LogDebug(const std::string& m) {
    Write(LogLevel::Debug, m);
}
void Debug::LogWarning(const std::string& m) {
    Write(LogLevel::Warning, m);
}
void Debug::LogError(const std::string& m) {
    Write(LogLevel::Error, m);
}

bool Debug::Logs(LogLevel level) {
    // Off is a threshold, not a message level: as the highest value it would otherwise pass the
    // comparison. With the level set to Off, even Error (3 against 4) is dropped.
    return g_enabled && level >= g_level && level != LogLevel::Off;
}

void Debug::Write(LogLevel level, const std::string& message) {
    if (!Logs(level)) return;
    if (g_sink) {
        g_sink(level, message);
        return;
    }
    std::fprintf(stderr, "[%s] %s\n", LevelName(level), message.c_str());
}

void Debug::SetLevel(LogLevel level) {
    g_level = level;
}
LogLevel Debug::Level() {
    return g_level;
}
void Debug::SetEnabled(bool enabled) {
    g_enabled = enabled;
}
bool Debug::Enabled() {
    return g_enabled;
}
void Debug::SetSink(Sink sink) {
    g_sink = std::move(sink);
}

// Matching is exact and case-sensitive, and out is left untouched on failure.
bool Debug::ParseLevel(const std::string& text, LogLevel& out) {
    for (LogLevel l : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::Off}) {
        if (text == LevelName(l)) {
            out = l;
            return true;
        }
    }
    return false;
}

// The old level is saved before it is lowered to Debug. The enabled switch is not touched, so
// nothing is captured while logging is off.
LogCapture::LogCapture() : previousLevel_(Debug::Level()) {
    Debug::SetLevel(LogLevel::Debug);
    // The sink holds this, so it must be removed before the object dies.
    Debug::SetSink([this](LogLevel, const std::string& m) {
        text_ += m;
        text_ += '\n';
    });
}

LogCapture::~LogCapture() {
    Debug::SetSink(nullptr);
    Debug::SetLevel(previousLevel_);
}

// Matches do not overlap: "aa" occurs twice in "aaaa".
int LogCapture::Count(const std::string& needle) const {
    int n = 0;
    for (size_t pos = text_.find(needle); pos != std::string::npos;
         pos = text_.find(needle, pos + needle.size()))
        ++n;
    return n;
}
