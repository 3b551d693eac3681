// The browser build prints floats through ShortestFloatChars; it must print what the desktop's
// library prints, or stored records and driver answers would read differently there.
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <random>
#include <string>

#include "platform/FloatChars.h"

namespace lexi {
namespace {

std::string Library(float v) {
    char buf[64];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

std::string Ours(float v) {
    char buf[64];
    char* end = ShortestFloatChars(buf, buf + sizeof buf, v);
    return end ? std::string(buf, end) : "(no room)";
}

TEST(FloatChars, PrintsWhatTheDesktopLibraryPrints) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, "0"},          {-0.0f, "-0"},         {1.0f, "1"},           {0.6666667f, "0.6666667"},
        {12.5f, "12.5"},      {6000.0f, "6000"},     {1e10f, "1e+10"},      {0.0001f, "1e-04"},
        {0.001f, "0.001"},    {16777217.0f, "16777216"}, {123456789.0f, "123456792"}, {3.4e38f, "3.4e+38"},
        {1e-45f, "1e-45"},    {-2.25f, "-2.25"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Library(c.value), c.text) << c.text;
        EXPECT_EQ(Ours(c.value), c.text) << c.text;
    }
    // Bit patterns across every exponent, and record-like times in thousandths.
    std::mt19937 gen(1);
    for (int i = 0; i < 200000; ++i) {
        const uint32_t bits = static_cast<uint32_t>(gen());
        float v;
        std::memcpy(&v, &bits, sizeof v);
        ASSERT_EQ(Ours(v), Library(v)) << v;
        const float t = static_cast<float>(gen() % 6000000) / 1000.0f;
        ASSERT_EQ(Ours(t), Library(t)) << t;
    }
}

TEST(FloatChars, RefusesARoomTooSmall) {
    char buf[3];
    EXPECT_EQ(ShortestFloatChars(buf, buf + sizeof buf, 0.6666667f), nullptr);
    EXPECT_NE(ShortestFloatChars(buf, buf + sizeof buf, 12.0f), nullptr);
}

}  // namespace
}  // namespace lexi
