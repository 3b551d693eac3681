#pragma once
// The one argument a message sent by name carries.
#include <string>
#include <variant>

namespace lexi {

using MessageArg = std::variant<std::monostate, int, float, bool, std::string>;

inline int ArgInt(const MessageArg& a) {
    if (auto* i = std::get_if<int>(&a)) return *i;
    if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
    if (auto* b = std::get_if<bool>(&a)) return *b ? 1 : 0;
    return 0;
}

inline std::string ArgString(const MessageArg& a) {
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    if (auto* i = std::get_if<int>(&a)) return std::to_string(*i);
    return {};
}

}  // namespace lexi
