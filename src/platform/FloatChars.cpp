/*
 * Builds a float's text from one string of significant digits, laid out both fixed and scientific,
 * and keeps the shorter. NaN, infinity and zero bypass the digit search. The result is copied out
 * only if it fits whole, without a terminating null.
 */
#include "platform/FloatChars.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace lexi {

char* ShortestFloatChars(char* first, char* last, float value) {
    std::string out;
    // The sign bit, unlike a comparison with 0, also catches negative zero, which becomes "-0".
    if (std::signbit(value)) out = "-";
    const float mag = std::fabs(value);
    if (std::isnan(value)) {
        out += "nan";
    } else if (std::isinf(value)) {
        out += "inf";
    } else if (mag == 0) {
        out += "0";
    } else {
        // The fewest significant digits that read back as the same float.
        char sci[32];
        // Nine significant digits are enough for any 32-bit float, so the loop ends on a match.
        for (int digits = 1; digits <= 9; ++digits) {
            std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(mag));
            if (std::strtof(sci, nullptr) == mag) break;
        }
        const char* e = std::strchr(sci, 'e');
        const int exp10 = std::atoi(e + 1);
        std::string digits;
        for (const char* p = sci; p < e; ++p)
            if (*p != '.') digits += *p;
        const int n = static_cast<int>(digits.size());

        std::string scientific = digits;
        if (n > 1) scientific.insert(1, 1, '.');
        char expText[16];
        std::snprintf(expText, sizeof expText, "e%c%02d", exp10 < 0 ? '-' : '+', std::abs(exp10));
        scientific += expText;

        std::string fixed;
        if (exp10 < 0) {
            fixed.assign("0.");
            // 0.00123 has digits "123" and exponent -3, so two zeros follow the point.
            fixed.append(static_cast<size_t>(-exp10 - 1), '0');
            fixed.append(digits);
        } else if (exp10 >= n - 1) {
            // A whole number: past the float's exact integers it is printed exactly, as printf would.
            if (mag >= 16777216.0f) {
                char whole[64];
                std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(mag));
                fixed = whole;
            } else {
                fixed = digits + std::string(static_cast<size_t>(exp10 - (n - 1)), '0');
            }
        } else {
            fixed = digits;
            // 12.5 has digits "125" and exponent 1, so the point goes in at index 2.
            fixed.insert(static_cast<size_t>(exp10 + 1), 1, '.');
        }
        // 10000 ties with 1e+04 and stays fixed; 100000 loses to 1e+05.
        out += fixed.size() <= scientific.size() ? fixed : scientific;
    }
    if (out.size() > static_cast<size_t>(last - first)) return nullptr;
    std::memcpy(first, out.data(), out.size());
    return first + out.size();
}

}  // namespace lexi
