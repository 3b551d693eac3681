#pragma once
// How a colour looks to readers with the three kinds of colour blindness (the full-strength
// matrices of Machado, Oliveira and Fernandes, 2009, applied in linear light). Used to review
// the plain letter colours and to test that they stay apart.
#include <algorithm>
#include <array>
#include <cmath>

namespace lexi::art {

enum class Vision { Normal, Protan, Deutan, Tritan };

inline constexpr std::array<Vision, 4> kVisions = {Vision::Normal, Vision::Protan, Vision::Deutan, Vision::Tritan};

inline void SimulateVision(Vision v, const float in[3], float out[3]) {
    static constexpr float kMatrices[3][9] = {
        {0.152286f, 1.052583f, -0.204868f, 0.114503f, 0.786281f, 0.099216f, -0.003882f, -0.048116f, 1.051998f},
        {0.367322f, 0.860646f, -0.227968f, 0.280085f, 0.672501f, 0.047413f, -0.011820f, 0.042940f, 0.968881f},
        {1.255528f, -0.076749f, -0.178779f, -0.078411f, 0.930809f, 0.147602f, 0.004733f, 0.691367f, 0.303900f},
    };
    if (v == Vision::Normal) {
        std::copy(in, in + 3, out);
        return;
    }
    auto lin = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    auto srgb = [](float c) {
        c = std::clamp(c, 0.0f, 1.0f);
        return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
    };
    const float* m = kMatrices[static_cast<int>(v) - 1];
    const float l[3] = {lin(in[0]), lin(in[1]), lin(in[2])};
    for (int i = 0; i < 3; ++i) out[i] = srgb(m[i * 3] * l[0] + m[i * 3 + 1] * l[1] + m[i * 3 + 2] * l[2]);
}

// An sRGB colour in CIELAB (1976, D65): lightness 0..100, then a and b.
inline void Lab(const float c[3], float out[3]) {
    auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    float r = lin(c[0]), g = lin(c[1]), bl = lin(c[2]);
    float x = (0.4124f * r + 0.3576f * g + 0.1805f * bl) / 0.9505f;
    float y = 0.2126f * r + 0.7152f * g + 0.0722f * bl;
    float z = (0.0193f * r + 0.1192f * g + 0.9505f * bl) / 1.089f;
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    out[0] = 116 * f(y) - 16;
    out[1] = 500 * (f(x) - f(y));
    out[2] = 200 * (f(y) - f(z));
}

// Distance of two sRGB colours in CIELAB (1976): about 2 is just noticeable, 10 is plain.
inline float DeltaE(const float a[3], const float b[3]) {
    float la[3], lb[3];
    Lab(a, la);
    Lab(b, lb);
    return std::sqrt((la[0] - lb[0]) * (la[0] - lb[0]) + (la[1] - lb[1]) * (la[1] - lb[1]) + (la[2] - lb[2]) * (la[2] - lb[2]));
}

}  // namespace lexi::art
