#pragma once
// The one argument a message sent by name carries.
#include <string>
#include <variant>

namespace lexi {

using MessageArg = std::variant<std::monostate, int, float, bool, std::string>;

inline int ArgInt(const MessageArg& a) {
    if (auto* i = std::get_if<int>(&a)) return *i;
    if (auto* f = std::get_if<float>(&a)) {
        // Held to int's range first: a float past it has no int, and NaN reads as 0.
        if (!(*f == *f)) return 0;
        if (*f >= 2147483648.0f) return 2147483647;
        if (*f < -2147483648.0f) return -2147483647 - 1;
        return static_cast<int>(*f);
    }
    if (auto* b = std::get_if<bool>(&a)) return *b ? 1 : 0;
    return 0;
}

inline std::string ArgString(const MessageArg& a) {
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    if (auto* i = std::get_if<int>(&a)) return std::to_string(*i);
    return {};
}

}  // namespace lexi
