/*
 * Converts between UTF-8 text and code points. DecodeUtf8 and IsValidUtf8 walk a string with the
 * same DecodeOne step, so they agree on what is valid; where it returns 0, the first keeps the
 * byte and moves on by one, while the second stops with false. AsciiLower changes bytes from A to
 * Z alone, so multi-byte characters pass through it intact.
 */
#include "platform/Utf8.h"

namespace lexi {

namespace {

// The length of the valid sequence at s[i] with its code point, or 0 when none starts there.
int DecodeOne(const std::string& s, size_t i, uint32_t& cp) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = len > 0 && i + len <= s.size();
    for (int k = 1; ok && k < len; ++k) {
        unsigned char n = static_cast<unsigned char>(s[i + k]);
        ok = (n & 0xC0) == 0x80;
        cp = (cp << 6) | (n & 0x3F);
    }
    static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // kMin is indexed by length and refuses overlong forms: C0 80 has length 2 but decodes to 0,
    // below 0x80.
    if (ok && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    return ok ? len : 0;
}

}  // namespace

std::vector<uint32_t> DecodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        uint32_t cp;
        if (int len = DecodeOne(s, i, cp)) {
            out.push_back(cp);
            i += len;
        } else {
            // Stepping a single byte lets decoding pick up again at the next valid start.
            out.push_back(static_cast<unsigned char>(s[i]));
            ++i;
        }
    }
    return out;
}

bool IsValidUtf8(const std::string& s) {
    uint32_t cp;
    for (size_t i = 0; i < s.size();) {
        int len = DecodeOne(s, i, cp);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

// Expects a code point up to 0x10FFFF, as the range is not checked. For example, 0xE9 becomes C3
// A9.
std::string EncodeUtf8(uint32_t cp) {
    std::string o;
    if (cp < 0x80) {
        o += static_cast<char>(cp);
    } else if (cp < 0x800) {
        o += static_cast<char>(0xC0 | (cp >> 6));
        o += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        o += static_cast<char>(0xE0 | (cp >> 12));
        o += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        o += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        o += static_cast<char>(0xF0 | (cp >> 18));
        o += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        o += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        o += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return o;
}

std::string AsciiLower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace lexi
