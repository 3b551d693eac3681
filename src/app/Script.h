#pragma once
// Driver commands for the window from a file or a named pipe, read without ever blocking the
// frame loop: a file runs through as fast as the commands go, a pipe is polled every frame, so
// another program can steer a live window (the xdotool test, the desktop benchmark).
#include <string>

namespace lexi {

class ScriptSource {
public:
    ScriptSource() = default;
    ~ScriptSource();
    ScriptSource(const ScriptSource&) = delete;
    ScriptSource& operator=(const ScriptSource&) = delete;

    bool Open(const std::string& path);
    bool IsOpen() const { return fd >= 0; }
    bool IsPipe() const { return pipe; }
    // The next complete line, if one is there now.
    bool Next(std::string& line);
    // A file read to its end; a pipe only ends when the game does.
    bool Ended() const { return ended; }

private:
    int fd = -1;
    bool pipe = false;
    bool ended = false;
    std::string buffer;
};

}  // namespace lexi
