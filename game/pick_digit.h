#pragma once

namespace quorvel {

class Random;

// A digit 0 to 9, each equally likely with a uniform generator.
int pickDigit(Random& random);

}  // namespace quorvel
