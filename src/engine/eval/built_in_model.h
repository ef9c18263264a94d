#pragma once

#include "engine/eval/learned_model.h"

namespace korvane {

// The tables built into the engine (data/learned/korvane-model.txt), read on the first
// call; those of a rule as the pattern tables read it (0 free-style, kRuleRenju set
// renju, any other value exact five), or nullptr under renju and for a rule whose tables were never
// trained.
const LearnedModel& builtInModel();
const LearnedTables* builtInTables(int rule);

}  // namespace korvane
