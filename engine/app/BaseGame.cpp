/*
 * Keeps the first live game object as the global one; later objects never replace it.
 */
#include "engine/app/BaseGame.h"

namespace Vesk {

namespace {
BaseGame* g_game = nullptr;
}

BaseGame::BaseGame() {
    if (!g_game) g_game = this;
}

BaseGame::~BaseGame() {
    if (g_game == this) g_game = nullptr;
}

BaseGame* GetGame() { return g_game; }

}  // namespace Vesk
