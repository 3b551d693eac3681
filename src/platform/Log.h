#pragma once
// Plain diagnostic log lines: no level, no time stamp. Lines go to stderr, to an optional
// file in the data folder and to an in-memory capture that tests and the driver read.
// Lines may come from more than one thread (the window prepares its splash on a second one).
#include <cstdio>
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

    // Lines written since the last call, then forgets them.
    std::vector<std::string> TakeCaptured();
    const std::vector<std::string>& Captured() const { return captured; }
    void ClearCaptured();

    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

private:
    Log() = default;
    ~Log();

    std::recursive_mutex lock;  // recursive: OpenFile logs its own failure
    bool echo = true;
    std::FILE* file = nullptr;
    std::vector<std::string> captured;
};

// Short form used all over the game.
inline void LogLine(const std::string& text) { Log::Get().Line(text); }

}  // namespace lexi
