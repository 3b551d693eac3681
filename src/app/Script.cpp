#include "app/Script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Log.h"

namespace lexi {

ScriptSource::~ScriptSource() {
    if (fd >= 0) close(fd);
}

bool ScriptSource::Open(const std::string& path) {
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
        return false;
    }
}

}  // namespace lexi
