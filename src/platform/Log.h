#pragma once
// The debug log. Everything the game and engine print goes through here so it can be
// filtered by level, switched off as a whole, or captured by tests.
#include <functional>
#include <string>

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

class Debug {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Log(const std::string& message);  // info level
    static void LogDebug(const std::string& message);
    static void LogWarning(const std::string& message);
    static void LogError(const std::string& message);
    static void Write(LogLevel level, const std::string& message);

    // True when a message of this level would be written: build costly messages only then.
    static bool Logs(LogLevel level);
    // Messages below this level are dropped. Default: Info.
    static void SetLevel(LogLevel level);
    static LogLevel Level();
    // The switch the game's root manager flips; errors are dropped too while it is off.
    static void SetEnabled(bool enabled);
    static bool Enabled();
    // Replaces where messages go (stderr by default); an empty sink restores stderr.
    static void SetSink(Sink sink);
    // Parses "debug", "info", "warning", "error", "off"; returns false on anything else.
    static bool ParseLevel(const std::string& text, LogLevel& out);
};

// Collects log lines for the lifetime of the object (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::string& Text() const { return text_; }
    bool Contains(const std::string& needle) const { return text_.find(needle) != std::string::npos; }
    int Count(const std::string& needle) const;

private:
    std::string text_;
    LogLevel previousLevel_;
};
