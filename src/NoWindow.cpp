// Builds without the desktop window (fuzzing, servers) still run headless.
#include <cstdio>

#include "tools_entry.h"

namespace lexi {

int RunWindow(const GameOptions&, const std::string&, const std::string&, bool) {
    std::fputs("this build has no window; use --headless\n", stderr);
    return 1;
}

}  // namespace lexi
