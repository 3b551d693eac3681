#include "tools/StrictWordCheck.h"

#include <cstdio>

namespace lexi {

int StrictWordCheck(const std::vector<std::pair<std::string, std::vector<WordRecord>>>& lists) {
    (void)lists;
    return 0;
}

}  // namespace lexi
