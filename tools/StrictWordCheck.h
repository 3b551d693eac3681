#pragma once
// The authoring rules of the shipped lists, beyond what the game itself checks: sizes,
// duplicates across lists, sentence shape, Traditional Chinese with Taiwan usage.
#include <string>
#include <utility>
#include <vector>

#include "state/WordList.h"

namespace lexi {

// Prints one line per problem ("file:record: ..."), warnings prefixed "warning"; returns the
// number of errors.
int StrictWordCheck(const std::vector<std::pair<std::string, std::vector<WordRecord>>>& lists);

}  // namespace lexi
