#pragma once
// A table of named fields, so the driver can show and set shared values by name without
// knowing the game's types.
#include <string>
#include <variant>
#include <vector>

namespace lexi {

struct FieldRef {
    std::string name;
    std::variant<int*, float*, bool*, std::string*, std::vector<int>*, std::vector<float>*, std::vector<std::string>*> ref;
    bool bulky = false;  // left out of the short state dump (large buffers)
};

using FieldTable = std::vector<FieldRef>;

}  // namespace lexi
