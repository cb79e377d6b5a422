// The game flows of GameState: the launch sequence of its first frame, the start-game, the
// wave-survived and the end-of-game routines. Not written yet: until they are, each one only
// reports that it was reached (StandIns.h) and leaves the state where it is.
#include "foundation/GameState.h"
#include "foundation/StandIns.h"

void GameState::RunLaunchSequence() { StandIns::Reached("GameState.LaunchSequence"); }

engine::Routine GameState::iStartGame(bool newGame) {
  StandIns::Reached(newGame ? "GameState.iStartGame(new game)" : "GameState.iStartGame(continued game)");
  co_return;
}

engine::Routine GameState::iWaveSurvived() {
  StandIns::Reached("GameState.iWaveSurvived");
  co_return;
}

void GameState::EndGame() { StandIns::Reached("GameState.EndGame"); }
