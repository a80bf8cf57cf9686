#pragma once

#include <random>

#include "services/random.h"

namespace quorvel {

// A seeded Mersenne Twister: the same seed gives the same run, on every machine.
class MtRandom final : public Random {
  public:
    void seedRandom(float seed) override;
    float nextRandom() override;

  private:
    std::mt19937 engine_;
};

}  // namespace quorvel
