#pragma once
// Registers every scene of the game with the engine.
namespace lexi {

class Game;

void RegisterGameScenes(Game& game);

}  // namespace lexi
