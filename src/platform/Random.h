#pragma once
// The game's one seedable random generator.
#include <cstdint>
#include <random>

namespace lexi {

class Random {
public:
    explicit Random(uint32_t seed = 5489u) : gen(seed) {}
    void Seed(uint32_t seed) { gen.seed(seed); }

    // Uniform integer in [low, high); low when the range is empty.
    int Range(int low, int high);
    // Uniform float in [low, high].
    float RangeFloat(float low, float high);

private:
    std::mt19937 gen;
};

}  // namespace lexi
