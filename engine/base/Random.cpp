#include "engine/base/Random.h"

namespace engine {

Random& Random::shared() {
    static Random instance;
    return instance;
}

void Random::seed(std::uint64_t value) { m_state = value; }

std::uint32_t Random::next() {
    // splitmix64, folded to 32 bits: small, fast and well distributed.
    std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

}  // namespace engine
