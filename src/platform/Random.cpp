#include "platform/Random.h"

namespace lexi {

// The ranges are mapped here rather than by <random>'s distributions, whose mapping differs
// between standard libraries: a seed must give the same game on the desktop and in the
// browser. The mapping is the one the desktop's library used when the seeded tests were
// written, so every seeded result stays as it was.

int Random::Range(int low, int high) {
    if (high <= low) return low;
    // Lemire's multiply-and-shift on 32-bit draws, rejecting the few low products that
    // would make the result uneven.
    const uint32_t range = static_cast<uint32_t>(static_cast<int64_t>(high) - low);
    uint64_t product = static_cast<uint64_t>(static_cast<uint32_t>(gen())) * range;
    uint32_t lowBits = static_cast<uint32_t>(product);
    if (lowBits < range) {
        const uint32_t threshold = (0u - range) % range;
        while (lowBits < threshold) {
            product = static_cast<uint64_t>(static_cast<uint32_t>(gen())) * range;
            lowBits = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<int64_t>(low) + static_cast<int64_t>(product >> 32));
}

float Random::RangeFloat(float low, float high) {
    if (high <= low) return low;
    // One 32-bit draw scaled into [0, 1), rounded to float and kept below 1.
    float unit = static_cast<float>(static_cast<uint32_t>(gen())) / 4294967296.0f;
    if (unit >= 1.0f) unit = 0x1.fffffep-1f;
    const float scaled = unit * (high - low);
    return scaled + low;
}

}  // namespace lexi
