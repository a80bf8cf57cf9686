#pragma once

namespace quorvel {

class Random {
  public:
    virtual ~Random() = default;

    virtual void seedRandom(float seed) = 0;
    // Uniform over [0, 1); 1 itself never occurs.
    virtual float nextRandom() = 0;
};

}  // namespace quorvel
