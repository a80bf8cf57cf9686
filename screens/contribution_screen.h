#pragma once

namespace quorvel {

struct Program;

// The contribution screen; P prints the contribution form, ESC leaves.
void showContribution(Program& program);

}  // namespace quorvel
