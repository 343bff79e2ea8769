#pragma once
// Engine log: three levels, one global switch, sinks to stderr, a file and test captures.
// Safe to call from any thread.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // The one global switch: when off, nothing reaches any sink.
    static void SetEnabled(bool on);
    static bool Enabled();

    static void SetStderr(bool on);
    // Appends to the file; false when it cannot be opened.
    static bool OpenFile(const std::string& path);
    static void CloseFile();

    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Collects every line written while it lives; used by tests to assert log texts.
class LogCapture {
public:
    struct Entry {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Entry> Entries() const;
    // Lines containing the text.
    size_t Count(std::string_view text) const;
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    size_t Count(LogLevel level) const;
    void Clear();

private:
    struct State;
    std::shared_ptr<State> state_;
    int sinkId_;
};

}  // namespace engine
