#include "platform/Random.h"

namespace lexi {

int Random::Range(int low, int high) {
    if (high <= low) return low;
    std::uniform_int_distribution<int> dist(low, high - 1);
    return dist(gen);
}

float Random::RangeFloat(float low, float high) {
    if (high <= low) return low;
    std::uniform_real_distribution<float> dist(low, high);
    return dist(gen);
}

}  // namespace lexi
