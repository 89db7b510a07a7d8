#pragma once
// Uniform random streams. The rules draw from Random::Rules() only, so that the same seed and
// taps replay a run exactly; draws that only change how things look come from
// Random::Cosmetic(), which the rules never touch.
#include <cstdint>

namespace ashgrove {

class RandomStream {
public:
    explicit RandomStream(std::uint64_t seed = 0x5EEDu) { Seed(seed); }

    void Seed(std::uint64_t seed);

    // A real in [a, b], both ends possible, in 32-bit float arithmetic: a + (b - a) * u.
    float Range(float a, float b);
    // A whole number n with a <= n < b; a when b <= a.
    int Range(int a, int b);
    // A real in [0, 1], both ends possible.
    float Value();

    std::uint32_t NextU32();
    // How many 32-bit words have been drawn since the last Seed: a cheap desync check.
    std::uint64_t Draws() const { return draws_; }

private:
    std::uint32_t s_[4] = {};
    std::uint64_t draws_ = 0;
};

class Random {
public:
    static RandomStream& Rules();
    static RandomStream& Cosmetic();
    // Both streams, from one seed (the cosmetic stream gets a derived seed).
    static void SeedAll(std::uint64_t seed);
};

}  // namespace ashgrove
