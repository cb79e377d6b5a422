// ResultsWait: the wait of the results screens — `seconds` of game time that end at once when
// the screen's hurry flag is set, whether before the wait or during it.
#pragma once

#include "engine/core/Routine.h"

// `quickFinish` is the screen's static QuickFinish flag (it outlives every wait on it).
engine::Routine ResultsWait(float seconds, const bool& quickFinish);
