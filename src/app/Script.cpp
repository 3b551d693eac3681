/*
 * Reads script lines without blocking and, for a pipe, runs a watcher thread that signals when
 * input arrives. The watcher only polls; the bytes are read by Next. The armed flag passes the
 * turn between them: Watch clears it before calling onInput, and Next sets it again through Rearm
 * once a read brings nothing more.
 */
#include "app/Script.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Log.h"

namespace lexi {

ScriptSource::~ScriptSource() {
    if (watcher.joinable()) {
        // The stop byte goes in before the watcher is armed, so whether it sleeps on the condition
        // or in poll, it finds the byte and returns. The descriptors are closed only after the
        // join, as the thread still polls them.
        if (write(stopFds[1], "x", 1) < 0) {
        }
        {
            std::lock_guard<std::mutex> l(lock);
            armed = true;
        }
        rearmed.notify_one();
        watcher.join();
    }
    for (int f : stopFds)
        if (f >= 0) close(f);
    if (fd >= 0) close(fd);
}

void ScriptSource::WakeOnInput(std::function<void()> wake) {
    if (!pipe || fd < 0 || watcher.joinable() || ::pipe(stopFds) != 0) return;
    // Set before the thread starts, since Watch reads it without the lock.
    onInput = std::move(wake);
    watcher = std::thread([this] { Watch(); });
}

void ScriptSource::Watch() {
    for (;;) {
        {
            std::unique_lock<std::mutex> l(lock);
            rearmed.wait(l, [this] { return armed; });
        }
        pollfd fds[2] = {{fd, POLLIN, 0}, {stopFds[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents != 0) return;
        if (fds[0].revents & POLLIN) {
            {
                std::lock_guard<std::mutex> l(lock);
                // Without this, poll would return at once for the same unread bytes and call
                // onInput over and over.
                armed = false;
            }
            onInput();
        } else if (fds[0].revents & (POLLHUP | POLLERR)) {
            // No writer yet, or between writers: look again in a while, or stop.
            if (poll(&fds[1], 1, 100) > 0) return;
        }
    }
}

void ScriptSource::Rearm() {
    if (!watcher.joinable()) return;
    {
        std::lock_guard<std::mutex> l(lock);
        if (armed) return;
        armed = true;
    }
    rearmed.notify_one();
}

bool ScriptSource::Open(const std::string& path) {
    // O_NONBLOCK lets a named pipe open with no writer present, and keeps later reads from
    // waiting.
    fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        LogLine("Script cannot be read: " + path);
        return false;
    }
    struct stat st {};
    pipe = fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode);
    return true;
}

bool ScriptSource::Next(std::string& line) {
    if (fd < 0) return false;
    for (;;) {
        size_t nl = buffer.find('\n');
        if (nl != std::string::npos) {
            line = buffer.substr(0, nl);
            buffer.erase(0, nl + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return true;
        }
        // A last line without a newline is still delivered: "a\nb" gives a, then b, then false.
        if (ended) {
            if (buffer.empty()) return false;
            line.swap(buffer);
            buffer.clear();
            return true;
        }
        char chunk[4096];
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n > 0) {
            buffer.append(chunk, static_cast<size_t>(n));
            continue;
        }
        // A pipe with no writer yet, or between writers, simply has nothing to say now.
        if (n == 0 && !pipe) ended = true;
        if (n == 0 && !pipe) continue;
        Rearm();
        return false;
    }
}

}  // namespace lexi
