// A small generator whose numbers depend only on its seed: what the painter and the chunk layouts draw from, so the
// same recipe or layout always gives the same result.
#pragma once

#include <cstdint>

namespace datafile {

class SeededDice {
public:
    explicit SeededDice(uint32_t seed) : m_state(seed * 2654435761u + 0x9E3779B9u) {}
    // A number in [0, 1).
    float Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<float>(m_state % 10000u) / 10000.0f;
    }
    float Between(float low, float high) { return low + (high - low) * Next(); }
    // A whole number in [low, high].
    int32_t Whole(int32_t low, int32_t high) {
        return low + static_cast<int32_t>(Next() * static_cast<float>(high - low + 1));
    }

private:
    uint32_t m_state;
};

}  // namespace datafile
