#pragma once
// UTF-8 reading that never fails: a byte that starts no valid sequence is read as its own value.
#include <cstdint>
#include <string>
#include <vector>

namespace lexi {

std::vector<uint32_t> DecodeUtf8(const std::string& s);
std::string EncodeUtf8(uint32_t cp);
// Every byte belongs to a valid sequence (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(const std::string& s);
// ASCII-only lower case, the rule the game compares words with.
std::string AsciiLower(std::string s);

}  // namespace lexi
