// The coach of the editing screen: scores the army against a suite on a
// worker thread (a sample in about a second, or every start state with
// progress), and keeps what a lost battle needs to be played again. The
// screen polls it; nothing here draws or reads keys.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "battle/rules/army_file.h"
#include "designer/coach_report.h"
#include "designer/coach_suite.h"

namespace talvanor {

struct CoachSettings {
  // Start states of the quick score: about a second for the standard suite on two cores.
  int sample_states = 512;
  int threads = 0;  // 0: every core
};

// A battle the army loses, ready to be played again.
struct LostBattle {
  std::string opponent_name;
  ArmyFile opponent;
  bool army_south = true;
  std::string seed;  // the TALVANOR_SEED that starts the battle program at the losing start state
};

class Coach {
 public:
  enum class Phase { kIdle, kScoring, kDone, kStopped, kFailed };

  Coach(std::filesystem::path working_folder, std::filesystem::path game_folder, CoachSettings settings = {});
  ~Coach();
  Coach(const Coach&) = delete;
  Coach& operator=(const Coach&) = delete;

  // Starts scoring `army` (a copy is scored); a scoring still running is
  // stopped first. The last report stays until this one ends if it is of the
  // same cells, and goes at once otherwise.
  void Score(const ArmyFile& army, bool exact);
  // Asks a running scoring to stop; it ends as Stopped.
  void Stop();
  // The suite named by the player, used from the next scoring on.
  void set_suite(std::string named) { suite_named_ = std::move(named); }
  const std::string& suite_named() const { return suite_named_; }

  // Takes over what the worker finished; call before reading the figures below.
  void Poll();
  Phase phase() const { return phase_; }
  bool busy() const { return phase_ == Phase::kScoring; }
  bool exact() const { return exact_; }
  // Battles played and in all of the running scoring (0 and 0 while it prepares).
  uint64_t battles_done() const { return done_.load(); }
  uint64_t battles_total() const { return total_.load(); }
  // The last scoring that ended: its report and the suite it met.
  const std::optional<CoachReport>& report() const { return report_; }
  const std::string& suite_shown() const { return suite_shown_; }
  int opponents() const { return opponents_; }
  // Why the last scoring failed, with the folders and files named, and as
  // the screen says it.
  const std::string& error() const { return error_; }
  const std::string& error_screen() const { return error_screen_; }
  // The lost battle of the i-th worst opponent of the report.
  const LostBattle* lost_battle(size_t i) const { return i < lost_.size() ? &lost_[i] : nullptr; }

 private:
  struct Finished;
  void Work(ArmyFile army, bool exact, std::string suite_named);
  void Join();

  std::filesystem::path working_folder_;
  std::filesystem::path game_folder_;
  CoachSettings settings_;
  std::string suite_named_ = kStandardSuite;

  // The worker's own, touched by the screen's thread only while no worker runs.
  std::string loaded_named_;
  std::optional<CoachSuite> suite_;
  std::unique_ptr<scoring::Scorer> scorer_;

  std::jthread worker_;
  std::atomic<bool> stop_{false};
  std::atomic<uint64_t> done_{0};
  std::atomic<uint64_t> total_{0};
  std::mutex mutex_;  // guards finished_
  std::unique_ptr<Finished> finished_;

  Phase phase_ = Phase::kIdle;
  bool exact_ = false;
  std::optional<CoachReport> report_;
  uint64_t report_cells_ = 0;  // CellsHash of the army of report_
  uint64_t scoring_cells_ = 0;
  std::string suite_shown_;
  int opponents_ = 0;
  std::vector<LostBattle> lost_;
  std::string error_;
  std::string error_screen_;
};

}  // namespace talvanor
