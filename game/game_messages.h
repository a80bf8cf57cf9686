#pragma once

namespace quorvel {

struct Program;

// The message lines right of the Tank, at x = 311 from y = 251 down.
void drawPausePrompt(Program& program);
// Paints the prompt lines over with blanks, which leave the blue backdrop as it was.
void erasePausePrompt(Program& program);
void drawGameOverText(Program& program);

}  // namespace quorvel
