#include "platform/Log.h"

namespace lexi {

// Keeps memory bounded when nobody reads the capture (the windowed game).
static constexpr size_t kMaxCaptured = 10000;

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
        std::fflush(file);
    }
    if (captured.size() >= kMaxCaptured) captured.erase(captured.begin(), captured.begin() + kMaxCaptured / 2);
    captured.push_back(text);
}

void Log::OpenFile(const std::string& path) {
    std::lock_guard<std::recursive_mutex> hold(lock);
    CloseFile();
    file = std::fopen(path.c_str(), "w");
    if (!file) Line("Log file cannot be opened: " + path);
}

void Log::CloseFile() {
    std::lock_guard<std::recursive_mutex> hold(lock);
    if (file) std::fclose(file);
    file = nullptr;
}

void Log::ClearCaptured() {
    std::lock_guard<std::recursive_mutex> hold(lock);
    captured.clear();
}

std::vector<std::string> Log::TakeCaptured() {
    std::lock_guard<std::recursive_mutex> hold(lock);
    std::vector<std::string> out;
    out.swap(captured);
    return out;
}

}  // namespace lexi
