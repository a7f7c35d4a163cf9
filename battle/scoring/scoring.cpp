/*
 * Plays many battles on a pool of threads. Play cuts each pairing's start states into chunks that
 * share one numbered queue. Workers take items from an atomic counter, play each battle from a
 * placed copy, tally it in a local PairingResult and merge that into the shared results under a
 * mutex. The calling thread waits in timed steps so that it can report progress and poll for a
 * stop request. The rest turns tallies into shares, a Wilson interval and suite scores.
 */
#include "battle/scoring/scoring.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "battle/rules/compact_battle.h"

namespace talvanor::scoring {
namespace {

// Battles per work item: small enough to keep every core busy to the end and
// to show progress, large enough that taking an item costs nothing.
constexpr int kMaxChunk = 256;
constexpr auto kProgressInterval = std::chrono::milliseconds(200);

// Aims at about 16 items per thread over all pairings. For example, with 8 threads, 1 pairing and
// 65,536 states, 128 items are wanted, giving 512 states each, which is clamped to 256. With 100
// states, 100/128 is 0 and is raised to 1.
int ChunkSize(int states, size_t pairings, int threads) {
  const int64_t wanted_items = int64_t{threads} * 16;
  const int64_t per_pairing = std::max<int64_t>(1, wanted_items / static_cast<int64_t>(std::max<size_t>(pairings, 1)));
  return static_cast<int>(std::clamp<int64_t>(states / per_pairing, 1, kMaxChunk));
}

}  // namespace

StateSet StateSet::Sample(int count) {
  if (count < 1 || count > kStartStates) {
    throw std::invalid_argument("a sample needs 1 to 65536 start states, not " + std::to_string(count));
  }
  return StateSet(count);
}

double PairingResult::Share(Ending e) const {
  // An empty tally has weight 0 and gives share 0 instead of dividing by zero.
  return weight ? static_cast<double>((*this)[e].weight) / static_cast<double>(weight) : 0;
}

void PairingResult::Add(int k, uint32_t state_weight, const Outcome& outcome) {
  EndingTally& tally = endings[EndingIndex(outcome.ending)];
  ++tally.states;
  tally.weight += state_weight;
  // A first of -1 means no state yet, so the first battle always sets it.
  if (tally.first < 0 || k < tally.first) tally.first = k;
  ++states;
  weight += state_weight;
  const auto clicks_here = static_cast<uint32_t>(outcome.click_counter);
  clicks += clicks_here;
  longest = std::max(longest, clicks_here);
}

void PairingResult::Merge(const PairingResult& other) {
  for (int e = 0; e < kEndings; ++e) {
    EndingTally& mine = endings[e];
    const EndingTally& theirs = other.endings[e];
    mine.states += theirs.states;
    mine.weight += theirs.weight;
    // Keeps the lower of the two first states, and a side still at -1 never wins.
    if (theirs.first >= 0 && (mine.first < 0 || theirs.first < mine.first)) mine.first = theirs.first;
  }
  states += other.states;
  weight += other.weight;
  clicks += other.clicks;
  longest = std::max(longest, other.longest);
}

StateSet StateSet::Listed(std::vector<uint16_t> numbers) {
  if (numbers.empty()) throw std::invalid_argument("a list of start states needs at least one");
  StateSet set(static_cast<int>(numbers.size()));
  set.listed_ = std::move(numbers);
  return set;
}

// hardware_concurrency may report 0, hence the floor of 1; a negative count also asks for every
// core.
Scorer::Scorer(int threads)
    : threads_(std::max(1, threads > 0 ? threads : static_cast<int>(std::thread::hardware_concurrency()))) {}

std::vector<PairingResult> Scorer::Play(std::span<const ArmyFile> armies, std::span<const Pairing> pairings,
                                        const StateSet& states, const PlayControl& control) const {
  std::vector<PairingResult> results(pairings.size());
  if (pairings.empty()) return results;
  const int chunk = ChunkSize(states.size(), pairings.size(), threads_);
  // The chunk count is rounded up, so the last chunk may be short: 1000 states in chunks of 256
  // give 4 chunks, the last holding 232.
  const int chunks_per_pairing = (states.size() + chunk - 1) / chunk;
  const uint64_t items = static_cast<uint64_t>(chunks_per_pairing) * pairings.size();
  const uint64_t total = static_cast<uint64_t>(states.size()) * pairings.size();

  std::atomic<uint64_t> next_item{0};
  std::atomic<bool> stop{false};
  std::atomic<uint64_t> battles_done{0};
  std::mutex mutex;  // guards results, failure, running
  std::condition_variable finished;
  std::exception_ptr failure;
  // Each worker decrements this as it leaves, and the last one wakes the waiting thread.
  int running = threads_;

  auto work = [&] {
    try {
      for (;;) {
        // The stop flag is checked before an item is taken, so after a stop each worker finishes
        // only the item it holds.
        if (stop) break;
        const uint64_t item = next_item.fetch_add(1);
        if (item >= items) break;
        // Items run pairing by pairing: the quotient picks the pairing and the remainder picks the
        // chunk within it.
        const size_t p = item / chunks_per_pairing;
        const int first = static_cast<int>(item % chunks_per_pairing) * chunk;
        const int last = std::min(first + chunk, states.size());
        // The armies are placed once per item; each battle starts from a copy.
        const Battle placed(armies[pairings[p].south], armies[pairings[p].north], 0);
        const std::optional<CompactField> compact = CompactField::Of(placed.state());
        PairingResult part;
        for (int i = first; i < last; ++i) {
          const int k = states.StateNumber(i);
          const Outcome outcome = PlayPlacedBattle(placed, compact, StartState(k));
          part.Add(k, weights_.weight(k), outcome);
          // Called from the worker threads, not from the calling thread.
          if (control.battle_ended) control.battle_ended(p, i, outcome.ending);
        }
        // Every figure is a whole number, so the order of the merges cannot
        // change the result.
        {
          std::lock_guard lock(mutex);
          results[p].Merge(part);
        }
        battles_done += static_cast<uint64_t>(last - first);
      }
    } catch (...) {
      // Only the first exception is kept, and setting stop also drains the queue.
      std::lock_guard lock(mutex);
      if (!failure) failure = std::current_exception();
      stop = true;  // the others stop at their next item
    }
    std::lock_guard lock(mutex);
    if (--running == 0) finished.notify_all();
  };

  std::vector<std::jthread> workers;
  for (int t = 0; t < threads_; ++t) workers.emplace_back(work);
  {
    std::unique_lock lock(mutex);
    // A timeout returns false while workers still run. The mutex is released around the callbacks
    // because the workers need it to merge and to sign off.
    while (!finished.wait_for(lock, kProgressInterval, [&] { return running == 0; })) {
      lock.unlock();
      if (control.progress) control.progress(battles_done.load(), total);
      if (control.stopping && control.stopping()) stop = true;
      lock.lock();
    }
  }
  // Joins the finished threads before anything is thrown or returned.
  workers.clear();
  // A worker's exception takes precedence, since a failure also sets stop and would otherwise
  // surface as ScoringStopped.
  if (failure) std::rethrow_exception(failure);
  if (stop) throw ScoringStopped{};
  if (control.progress) control.progress(battles_done.load(), total);
  return results;
}

PairingResult Scorer::Play(const ArmyFile& south, const ArmyFile& north, const StateSet& states,
                           const PlayControl& control) const {
  // Index 0 is the south army and index 1 is the north army, matching the single pairing.
  const ArmyFile armies[] = {south, north};
  const Pairing pairing{0, 1};
  return Play(armies, std::span(&pairing, 1), states, control)[0];
}

// With n of 0 or less, the whole range 0 to 1 is returned. Worked example: a share of 0.5 from 100
// battles gives a centre of 0.5 and a half-width of about 0.096, so the interval is about 0.404 to
// 0.596.
Interval WilsonInterval(double share, int n) {
  if (n <= 0) return {0, 1};
  constexpr double z = 1.959963984540054;
  const double nn = n;
  const double centre = (share + z * z / (2 * nn)) / (1 + z * z / nn);
  const double half = z / (1 + z * z / nn) * std::sqrt(share * (1 - share) / nn + z * z / (4 * nn * nn));
  return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

double SuiteResult::PointsAgainst(size_t i) const {
  return (as_south[i].SouthPoints() + as_north[i].NorthPoints()) / 2;
}

double SuiteResult::Score() const {
  if (as_south.empty()) return 0;
  double points = 0;
  for (size_t i = 0; i < as_south.size(); ++i) points += PointsAgainst(i);
  // Full marks are kPointsForWin per opponent, so winning every battle gives 100.
  return 100 * points / (kPointsForWin * static_cast<double>(as_south.size()));
}

Interval SuiteResult::ScoreInterval(int battles) const {
  double variance = 0;  // of the sum of the pairings' mean points
  const auto add = [&](double win, double draw) {
    // The points of one battle have this mean and this second moment; their variance divided by
    // the battle count is the variance of the pairing's mean. For example, a win share of 0.5 with
    // no draws gives a mean of 1, a square of 2 and a variance of 1 per battle.
    const double mean = kPointsForWin * win + kPointsForDraw * draw;
    const double square = kPointsForWin * kPointsForWin * win + kPointsForDraw * kPointsForDraw * draw;
    variance += (square - mean * mean) / battles;
  };
  for (size_t i = 0; i < as_south.size(); ++i) {
    add(as_south[i].SouthWin(), as_south[i].Draw());
    add(as_north[i].NorthWin(), as_north[i].Draw());
  }
  const double pairings = 2.0 * static_cast<double>(as_south.size());
  // Score is 100 times the sum of the pairing means divided by kPointsForWin times the number of
  // pairings, so the standard deviation is scaled the same way.
  const double half = 1.96 * 100 * std::sqrt(variance) / (kPointsForWin * pairings);
  return {std::max(0.0, Score() - half), std::min(100.0, Score() + half)};
}

std::vector<SuiteResult> ScoreAgainstSuite(const Scorer& scorer, std::span<const ArmyFile> armies,
                                           std::span<const ArmyFile> suite, const StateSet& states,
                                           const PlayControl& control) {
  // The suite first (0 .. m - 1), then the armies scored.
  std::vector<ArmyFile> all(suite.begin(), suite.end());
  all.insert(all.end(), armies.begin(), armies.end());
  const int m = static_cast<int>(suite.size());
  std::vector<Pairing> pairings;
  for (int a = 0; a < static_cast<int>(armies.size()); ++a) {
    for (int i = 0; i < m; ++i) {
      pairings.push_back({m + a, i});
      // Pairings alternate: an even index puts the scored army south, and the next one puts it
      // north against the same opponent.
      pairings.push_back({i, m + a});
    }
  }
  const auto results = scorer.Play(all, pairings, states, control);
  std::vector<SuiteResult> out(armies.size());
  for (size_t a = 0; a < armies.size(); ++a) {
    for (size_t i = 0; i < suite.size(); ++i) {
      // Army a against opponent i sits at index 2(a·m + i) as south and at the following index as
      // north.
      out[a].as_south.push_back(results[2 * (a * suite.size() + i)]);
      out[a].as_north.push_back(results[2 * (a * suite.size() + i) + 1]);
    }
  }
  return out;
}

SuiteResult ScoreAgainstSuite(const Scorer& scorer, const ArmyFile& army, std::span<const ArmyFile> suite,
                              const StateSet& states, const PlayControl& control) {
  return ScoreAgainstSuite(scorer, std::span(&army, 1), suite, states, control)[0];
}

}  // namespace talvanor::scoring
