/*
 * Builds JSON text by appending to one string. Each value and key first goes through Sep, which
 * decides whether a comma is due from a stack holding one flag per open container. Begin calls
 * push that stack and End calls pop it, so they must be paired, and a Key must be followed by its
 * value.
 */
#include "platform/Json.h"

#include <cmath>
#include <cstdio>

namespace lexi {

// A value right after its key takes no comma. Otherwise only the first item of a container goes
// without: Int(1) and Int(2) in an array give "[1" and then ",2".
void Json::Sep() {
    if (afterKey) {
        afterKey = false;
        return;
    }
    if (!first.empty()) {
        if (!first.back()) out += ',';
        first.back() = false;
    }
}

Json& Json::BeginObject() { Sep(); out += '{'; first.push_back(true); return *this; }
Json& Json::EndObject() { out += '}'; first.pop_back(); return *this; }
Json& Json::BeginArray() { Sep(); out += '['; first.push_back(true); return *this; }
Json& Json::EndArray() { out += ']'; first.pop_back(); return *this; }

Json& Json::Key(const std::string& k) {
    Sep();
    out += Escape(k);
    out += ':';
    afterKey = true;
    return *this;
}

Json& Json::Str(const std::string& s) { Sep(); out += Escape(s); return *this; }
Json& Json::Int(long long v) { Sep(); out += std::to_string(v); return *this; }
Json& Json::Bool(bool v) { Sep(); out += v ? "true" : "false"; return *this; }
Json& Json::Null() { Sep(); out += "null"; return *this; }
Json& Json::Raw(const std::string& json) { Sep(); out += json; return *this; }

Json& Json::Num(double v) {
    Sep();
    // JSON has no form for infinity or NaN.
    if (!std::isfinite(v)) {
        out += "null";
        return *this;
    }
    char buf[32];
    // Nine significant digits are enough to bring a float back exactly; a double may lose its last
    // digits.
    std::snprintf(buf, sizeof buf, "%.9g", v);
    out += buf;
    return *this;
}

std::string Json::Escape(const std::string& s) {
    std::string o = "\"";
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            switch (c) {
                case '"': o += "\\\""; break;
                case '\\': o += "\\\\"; break;
                case '\n': o += "\\n"; break;
                case '\r': o += "\\r"; break;
                case '\t': o += "\\t"; break;
                default:
                    if (c < 0x20) {
                        char buf[8];
                        std::snprintf(buf, sizeof buf, "\\u%04x", c);
                        o += buf;
                    } else {
                        o += static_cast<char>(c);
                    }
            }
            ++i;
            continue;
        }
        // Validate one UTF-8 sequence.
        int len = (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool ok = len > 0 && i + len <= s.size();
        for (int k = 1; ok && k < len; ++k) ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        // C0 and C1 could only start overlong forms of ASCII.
        if (ok && len == 2 && c < 0xC2) ok = false;
        if (ok && len == 3) {
            unsigned char c1 = static_cast<unsigned char>(s[i + 1]);
            // Rules out overlong forms after E0 and UTF-16 surrogates after ED.
            if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0)) ok = false;
        }
        if (ok && len == 4) {
            unsigned char c1 = static_cast<unsigned char>(s[i + 1]);
            // Rules out overlong forms after F0 and anything above U+10FFFF.
            if ((c == 0xF0 && c1 < 0x90) || c > 0xF4 || (c == 0xF4 && c1 >= 0x90)) ok = false;
        }
        if (ok) {
            o.append(s, i, len);
            i += len;
        } else {
            // Only one byte is passed over, so the next is judged afresh: C3 41 gives the
            // replacement and then "A".
            o += "\\ufffd";
            ++i;
        }
    }
    o += '"';
    return o;
}

}  // namespace lexi
