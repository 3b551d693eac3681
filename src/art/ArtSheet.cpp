#include <cstdio>

#include "tools_entry.h"

namespace lexi {

int RunArtSheet(const std::string& dir) {
    std::fprintf(stderr, "no art to write to %s yet\n", dir.c_str());
    return 1;
}

}  // namespace lexi
