#pragma once
// Included ahead of every source of the browser build: its standard library (libc++ 13) has
// no floating-point std::to_chars, which the game uses to print records and ratios. This one
// prints what the desktop prints (platform/FloatChars.h).
#include <charconv>

#include "platform/FloatChars.h"

namespace std {

inline to_chars_result to_chars(char* first, char* last, float value) {
    char* end = lexi::ShortestFloatChars(first, last, value);
    return end ? to_chars_result{end, errc{}} : to_chars_result{last, errc::value_too_large};
}

}  // namespace std
