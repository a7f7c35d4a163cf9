// The scoring library's names, spoken in wartool as its own: every command
// works with scorers, state sets, pairings and start states.
#pragma once

#include "battle/scoring/scoring.h"
#include "battle/scoring/start_states.h"

namespace talvanor::wartool {

using scoring::EndingIndex;
using scoring::EndingTally;
using scoring::Interval;
using scoring::kAllEndings;
using scoring::kDayHundredths;
using scoring::kEndings;
using scoring::kPointsForDraw;
using scoring::kPointsForWin;
using scoring::kStartStates;
using scoring::Pairing;
using scoring::PairingResult;
using scoring::PlayControl;
using scoring::ScoreAgainstSuite;
using scoring::Scorer;
using scoring::ScoringStopped;
using scoring::StartOfSeedText;
using scoring::StartState;
using scoring::StartStateWeights;
using scoring::StateSeededBy;
using scoring::StateSet;
using scoring::SuiteResult;
using scoring::WilsonInterval;

}  // namespace talvanor::wartool
