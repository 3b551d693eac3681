/*
 * Sends each line to stderr, to an open file and to a bounded capture in memory, as far as each is
 * on. The methods that touch the file or the capture take one recursive lock, because several of
 * them call each other while holding it.
 */
#include "platform/Log.h"

namespace lexi {

Log& Log::Get() {
    static Log log;
    return log;
}

Log::~Log() { CloseFile(); }

void Log::Line(const std::string& text) {
    std::lock_guard<std::recursive_mutex> hold(lock);
    if (echo) {
        std::fputs(text.c_str(), stderr);
        std::fputc('\n', stderr);
    }
    if (file) {
        std::fputs(text.c_str(), file);
        std::fputc('\n', file);
        // Flushed per line, so the lines written so far survive a crash of the process.
        std::fflush(file);
    }
    if (!capture) return;
    // A line of 16394 bytes keeps its first 16384 and ends in " ... (10 more bytes)". The note
    // itself comes on top of the limit.
    std::string kept = text.size() <= kCaptureLineBytes
                           ? text
                           : text.substr(0, kCaptureLineBytes) + " ... (" +
                                 std::to_string(text.size() - kCaptureLineBytes) + " more bytes)";
    capturedBytes += kept.size();
    captured.push_back(std::move(kept));
    // The oldest lines go first, and the newest one stays in any case.
    while (capturedBytes > kCaptureBytes && captured.size() > 1) {
        capturedBytes -= captured.front().size();
        captured.pop_front();
        ++dropped;
    }
}

void Log::SetCapture(bool on) {
    std::lock_guard<std::recursive_mutex> hold(lock);
    capture = on;
    if (!on) ClearCaptured();
}

void Log::OpenFile(const std::string& path) {
    std::lock_guard<std::recursive_mutex> hold(lock);
    CloseFile();
    file = std::fopen(path.c_str(), "w");
    // file is null here, so this line reaches only stderr and the capture.
    if (!file) Line("Log file cannot be opened: " + path);
}

void Log::CloseFile() {
    std::lock_guard<std::recursive_mutex> hold(lock);
    if (file) std::fclose(file);
    // Cleared so that a second close, such as the destructor's, does nothing.
    file = nullptr;
}

void Log::ClearCaptured() {
    std::lock_guard<std::recursive_mutex> hold(lock);
    captured.clear();
    capturedBytes = 0;
    dropped = 0;
}

std::vector<std::string> Log::Captured() const {
    std::lock_guard<std::recursive_mutex> hold(lock);
    std::vector<std::string> out;
    out.reserve(captured.size() + 1);
    if (dropped) out.push_back("(" + std::to_string(dropped) + " earlier log lines were not kept)");
    out.insert(out.end(), captured.begin(), captured.end());
    return out;
}

std::vector<std::string> Log::TakeCaptured() {
    std::lock_guard<std::recursive_mutex> hold(lock);
    // Copy and clear happen under one lock, so no line from another thread falls between them.
    std::vector<std::string> out = Captured();
    ClearCaptured();
    return out;
}

}  // namespace lexi
