#pragma once
// A small tmpfs for store tests that need a full disk or a read-only folder. It lives in a
// mount namespace of this test process only (each test runs in a process of its own), so
// nothing outside sees it and it goes when the process ends. Where mounting is impossible
// (no root, no user namespaces) the test skips with the reason.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace lexi::test {

class SmallMount {
public:
    explicit SmallMount(size_t bytes) {
        if (!EnterOwnNamespace()) return;
        dir = std::filesystem::temp_directory_path() / ("lexi-mount-" + std::to_string(::getpid()) + "-" +
                                                         std::to_string(++Serial()));
        std::filesystem::create_directories(dir);
        std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
        if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            why = std::string("mount tmpfs: ") + std::strerror(errno);
            std::filesystem::remove(dir);
            dir.clear();
        }
    }
    ~SmallMount() {
        if (dir.empty()) return;
        ::umount2(dir.c_str(), MNT_DETACH);
        std::error_code ec;
        std::filesystem::remove(dir, ec);
    }
    SmallMount(const SmallMount&) = delete;
    SmallMount& operator=(const SmallMount&) = delete;

    bool ok() const { return !dir.empty(); }
    const std::string& reason() const { return why; }
    const std::filesystem::path& Path() const { return dir; }

    bool SetReadOnly(bool readOnly) {
        unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
        return ::mount("tmpfs", dir.c_str(), "tmpfs", flags, nullptr) == 0;
    }

    // Fills what is left of the mount with one file; removing it frees the space again.
    std::filesystem::path Fill() {
        std::filesystem::path filler = dir / "filler";
        int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        static const char block[4096] = {};
        while (fd >= 0 && ::write(fd, block, sizeof block) > 0) {
        }
        // The last partial page too.
        while (fd >= 0 && ::write(fd, block, 1) > 0) {
        }
        if (fd >= 0) ::close(fd);
        return filler;
    }

private:
    static int& Serial() {
        static int n = 0;
        return n;
    }

    bool EnterOwnNamespace() {
        static bool entered = false;
        static std::string failure;
        if (!entered && failure.empty()) {
            bool done = ::unshare(CLONE_NEWNS) == 0;
            if (!done && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
                // Unprivileged: map ourselves to root inside the new namespace.
                uid_t uid = ::getuid();
                gid_t gid = ::getgid();
                std::ofstream("/proc/self/setgroups") << "deny";
                std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
                std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
                done = true;
            }
            if (done && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) done = false;
            if (done) entered = true;
            else failure = std::string("no mount namespace: ") + std::strerror(errno);
        }
        why = failure;
        return entered;
    }

    std::filesystem::path dir;
    std::string why;
};

}  // namespace lexi::test
