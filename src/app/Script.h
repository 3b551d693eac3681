#pragma once
// Driver commands for the window from a file or a named pipe, read without ever blocking the
// frame loop: a file runs through as fast as the commands go, a pipe is read whenever it has
// something, so another program can steer a live window (the xdotool test, the desktop
// benchmark). A host that sleeps while its screen stands still is woken by a pipe's lines.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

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
    // For a pipe: wake is called, from a thread of its own, when the pipe has something to
    // read, once until Next has read all there was.
    void WakeOnInput(std::function<void()> wake);

private:
    void Watch();
    void Rearm();

    int fd = -1;
    bool pipe = false;
    bool ended = false;
    std::string buffer;

    std::function<void()> onInput;
    std::thread watcher;
    int stopFds[2] = {-1, -1};
    std::mutex lock;
    std::condition_variable rearmed;
    bool armed = true;
};

}  // namespace lexi
