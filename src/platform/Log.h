#pragma once
// Plain diagnostic log lines: no level, no time stamp. Lines go to stderr, to an optional
// file in the data folder and to an in-memory capture that tests and the driver read.
// Lines may come from more than one thread (the window prepares its splash on a second one).
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace lexi {

class Log {
public:
    // The one process-wide log; the game writes through it from every layer.
    static Log& Get();

    void Line(const std::string& text);
    void OpenFile(const std::string& path);
    void CloseFile();
    void SetEcho(bool toStderr) { echo = toStderr; }

    // The capture keeps at most kCaptureBytes of the latest lines, each cut to kCaptureLineBytes;
    // with capture off (the window without a script), it keeps nothing.
    static constexpr size_t kCaptureBytes = size_t{1} << 20;
    static constexpr size_t kCaptureLineBytes = size_t{16} << 10;
    void SetCapture(bool on);
    // Lines written since the last call, then forgets them. Lines the bound dropped are
    // announced by one line at the front.
    std::vector<std::string> TakeCaptured();
    std::vector<std::string> Captured() const;
    void ClearCaptured();

    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

private:
    Log() = default;
    ~Log();

    mutable std::recursive_mutex lock;  // recursive: OpenFile logs its own failure
    bool echo = true;
    bool capture = true;
    std::FILE* file = nullptr;
    std::deque<std::string> captured;
    size_t capturedBytes = 0;
    size_t dropped = 0;  // lines the bound let go since the last take
};

// Short form used all over the game.
inline void LogLine(const std::string& text) { Log::Get().Line(text); }

}  // namespace lexi
