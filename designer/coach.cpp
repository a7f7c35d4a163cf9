/*
 * Runs an army's scoring on a worker thread and hands the result back to the screen's thread.
 * Score resets the shared counters and starts Work. Work loads the suite if needed, scores, and
 * leaves a Finished under the mutex. Poll takes that Finished on the screen's thread, joins the
 * worker and copies its figures into the fields the getters read. Progress and stopping pass
 * through atomics, so they can be read while the worker runs.
 */
#include "designer/coach.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/ascii.h"
#include "battle/rules/battle_state.h"

namespace talvanor {

// What the worker hands back when it ends.
struct Coach::Finished {
  Phase phase = Phase::kDone;
  std::optional<CoachReport> report;
  std::string suite_shown;
  int opponents = 0;
  std::vector<LostBattle> lost;
  std::string error;
  std::string error_screen;
};

Coach::Coach(std::filesystem::path working_folder, std::filesystem::path game_folder, CoachSettings settings)
    : working_folder_(std::move(working_folder)), game_folder_(std::move(game_folder)), settings_(settings) {}

// Setting stop_ first lets control.stopping report true before the join waits for the worker.
Coach::~Coach() {
  stop_ = true;
  Join();
}

void Coach::Join() {
  if (worker_.joinable()) worker_.join();
}

void Coach::Score(const ArmyFile& army, bool exact) {
  // The previous worker is stopped and joined before any field is reset, so suite_, scorer_ and
  // finished_ are never used by two threads at once.
  stop_ = true;
  Join();
  stop_ = false;
  done_ = 0;
  total_ = 0;
  finished_.reset();
  phase_ = Phase::kScoring;
  exact_ = exact;
  error_.clear();
  error_screen_.clear();
  scoring_cells_ = CellsHash(army.cells);
  // A report of the same cells stays shown while the new scoring runs, and Poll replaces it when
  // this one ends.
  if (scoring_cells_ != report_cells_) {
    report_.reset();
    lost_.clear();
  }
  // suite_named_ is copied into the lambda, so a set_suite call during the scoring only counts
  // from the next Score.
  worker_ = std::jthread([this, army, exact, named = suite_named_] { Work(army, exact, named); });
}

void Coach::Stop() { stop_ = true; }

void Coach::Poll() {
  std::unique_ptr<Finished> finished;
  {
    std::lock_guard lock(mutex_);
    finished = std::move(finished_);
  }
  if (!finished) return;
  Join();
  phase_ = finished->phase;
  error_ = std::move(finished->error);
  error_screen_ = std::move(finished->error_screen);
  // A stopped or failed scoring brings no report, so the previous report, its suite and its lost
  // battles stay.
  if (finished->report) {
    report_ = std::move(finished->report);
    report_cells_ = scoring_cells_;
    suite_shown_ = std::move(finished->suite_shown);
    opponents_ = finished->opponents;
    lost_ = std::move(finished->lost);
  }
}

void Coach::Work(ArmyFile army, bool exact, std::string suite_named) {
  auto finished = std::make_unique<Finished>();
  try {
    // The suite is read again only when none is loaded or another is named. Because of the reset,
    // a failed load leaves suite_ empty and the next scoring tries again.
    if (!suite_ || loaded_named_ != suite_named) {
      suite_.reset();
      suite_ = LoadCoachSuite(FindSuiteFolder(suite_named, working_folder_, game_folder_));
      loaded_named_ = suite_named;
    }
    // The army does not meet its own copy, as in wartool bench: that battle
    // is worth half the points whatever the army.
    std::vector<ArmyFile> members;
    std::vector<std::string> names;
    const uint64_t own_cells = CellsHash(army.cells);
    for (size_t i = 0; i < suite_->armies.size(); ++i) {
      // Matching is by the CellsHash of the cells, so any suite file with the army's cells is
      // skipped, whatever its name.
      if (CellsHash(suite_->armies[i].cells) == own_cells) continue;
      members.push_back(suite_->armies[i]);
      names.push_back(suite_->names[i]);
    }
    if (members.empty()) {
      throw SuiteRefused(suite_->folder.string() + ": the suite holds no opponents for the army",
                         "THE SUITE HOLDS NO OPPONENTS FOR THE ARMY - ONLY ITS OWN COPY");
    }
    // The generator's start states are weighed once, on the first scoring.
    if (!scorer_) scorer_ = std::make_unique<scoring::Scorer>(settings_.threads);
    const scoring::StateSet states =
        exact ? scoring::StateSet::Exact() : scoring::StateSet::Sample(settings_.sample_states);
    scoring::PlayControl control;
    control.progress = [this](uint64_t done, uint64_t total) {
      done_ = done;
      total_ = total;
    };
    control.stopping = [this] { return stop_.load(); };
    const scoring::SuiteResult result = scoring::ScoreAgainstSuite(*scorer_, army, members, states, control);
    finished->report = MakeCoachReport(result, names, states);
    for (const CoachOpponent& worst : finished->report->worst) {
      // Each worst opponent is found by name in names, which gives its index in members and so the
      // army needed for the replay.
      const size_t i = static_cast<size_t>(std::find(names.begin(), names.end(), worst.name) - names.begin());
      finished->lost.push_back(
          {worst.name, members[i], worst.army_south, scorer_->weights().ReplaySeed(worst.lost_state)});
    }
    finished->suite_shown = suite_named;
    finished->opponents = static_cast<int>(members.size());
  } catch (const scoring::ScoringStopped&) {
    finished->phase = Phase::kStopped;
  } catch (const SuiteRefused& refused) {
    finished->phase = Phase::kFailed;
    finished->error = refused.what();
    finished->error_screen = refused.screen();
  } catch (const std::exception& e) {
    finished->phase = Phase::kFailed;
    finished->error = e.what();
    finished->error_screen = AsciiUpper(e.what());
  }
  std::lock_guard lock(mutex_);
  finished_ = std::move(finished);
}

}  // namespace talvanor
