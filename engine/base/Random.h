// The one random source of the engine: a seeded 32-bit generator. Logic never uses another.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    static Random& shared();

    void seed(std::uint64_t value);
    // A uniform random 32-bit unsigned number.
    std::uint32_t next();

private:
    std::uint64_t m_state = 0x853c49e6748fea9bULL;
};

}  // namespace engine
