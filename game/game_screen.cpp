#include "game/game_screen.h"

#include "app/program.h"

namespace quorvel {

void startGame(Program&) {}

}  // namespace quorvel
