/*
 * Sends each log line to stderr, a file and the registered sinks, all held in one mutex-guarded
 * state. Built-in outputs are written under the lock, while sinks are copied there and called
 * after it is released. LogCapture is such a sink: it registers in its constructor, gathers lines
 * under its own mutex and unregisters in its destructor.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    bool enabled = true;
    bool toStderr = true;
    std::ofstream file;
    int nextId = 1;
    std::vector<std::pair<int, Log::Sink>> sinks;
};

LogState& State() {
    static LogState* state = new LogState();  // never destroyed: threads may log during exit
    return *state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    std::vector<Sink> sinks;
    // The view need not end in a zero, which "%s" needs, and sinks take a std::string.
    std::string line(text);
    {
        std::lock_guard lock(s.mutex);
        if (!s.enabled) return;
        if (s.toStderr) std::fprintf(stderr, "[%s] %s\n", LevelName(level), line.c_str());
        if (s.file.is_open()) {
            s.file << '[' << LevelName(level) << "] " << line << '\n';
            // Flushed line by line, so that a crash does not lose lines still in the stream's
            // buffer.
            s.file.flush();
        }
        // A sink removed after this copy can still be called once for this line, so whatever it
        // captures must cope with that.
        for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
    }
    // Sinks run outside the lock so that a sink may log or add sinks itself.
    for (auto& sink : sinks) sink(level, line);
}

void Log::SetEnabled(bool on) {
    std::lock_guard lock(State().mutex);
    State().enabled = on;
}

bool Log::Enabled() {
    std::lock_guard lock(State().mutex);
    return State().enabled;
}

void Log::SetStderr(bool on) {
    std::lock_guard lock(State().mutex);
    State().toStderr = on;
}

bool Log::OpenFile(const std::string& path) {
    std::lock_guard lock(State().mutex);
    State().file.close();
    // Closing when no file was open sets failbit, so the state is reset before the next open.
    State().file.clear();
    State().file.open(path, std::ios::app);
    return State().file.is_open();
}

void Log::CloseFile() {
    std::lock_guard lock(State().mutex);
    State().file.close();
}

// Ids count up from 1 and are not reused after removal, so an old id cannot remove a newer sink.
int Log::AddSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    int id = State().nextId++;
    State().sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    std::lock_guard lock(State().mutex);
    auto& sinks = State().sinks;
    std::erase_if(sinks, [id](const auto& p) { return p.first == id; });
}

struct LogCapture::State {
    std::mutex mutex;
    std::vector<Entry> entries;
};

LogCapture::LogCapture() : state_(std::make_shared<State>()) {
    // Write may still hold a copy of this sink when the capture is destroyed. The weak pointer
    // then yields null and the line is dropped, while a successful lock keeps the entries alive
    // during the push.
    std::weak_ptr<State> weak = state_;
    sinkId_ = Log::AddSink([weak](LogLevel level, const std::string& text) {
        if (auto s = weak.lock()) {
            std::lock_guard lock(s->mutex);
            s->entries.push_back({level, text});
        }
    });
}

LogCapture::~LogCapture() { Log::RemoveSink(sinkId_); }

std::vector<LogCapture::Entry> LogCapture::Entries() const {
    std::lock_guard lock(state_->mutex);
    return state_->entries;
}

// Counts lines, not occurrences: a line holding the text twice counts once, and an empty text
// matches every line.
size_t LogCapture::Count(std::string_view text) const {
    std::lock_guard lock(state_->mutex);
    size_t n = 0;
    for (auto& e : state_->entries)
        if (e.text.find(text) != std::string::npos) ++n;
    return n;
}

size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(state_->mutex);
    size_t n = 0;
    for (auto& e : state_->entries)
        if (e.level == level) ++n;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(state_->mutex);
    state_->entries.clear();
}

}  // namespace engine
