#include "wartool/evolver/evolver.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <numeric>
#include <utility>

#include "wartool/evolver/army_mutation.h"
#include "wartool/outputs/fixed_text.h"

namespace talvanor::wartool {

namespace {

constexpr float kUnknown = std::numeric_limits<float>::quiet_NaN();
// Armies this near count as the same kind of army in the archive.
constexpr double kAlike = 0.25;

// A changed army under test, and how it came about.
struct Candidate {
  ArmyFile army;
  std::string origin;
  PairedComparison test;
  std::optional<size_t> template_index;
};

// One run of the search. The current army is the one being improved: the
// best army (exactly scored) or an army kept by the paired test since. Each
// round plays every candidate on the same few fresh start states; the current
// army's scores on those states are played once for all of them, or known
// already when it was scored exactly. A candidate the test keeps becomes the
// current army (the others, compared with the army it replaces, go). When
// the sampled work since the last exact score has cost a share of one, the
// current army is scored exactly: it becomes the best army if it is exactly
// better, and otherwise the search goes back to the base of its climb: the
// best army, or in a fresh climb from a template the best of that climb.
class Search {
 public:
  Search(SuiteScoring& scoring, const EvolveSettings& settings, const std::function<double()>& seconds_now,
         const std::function<bool()>& stop, EvolveObserver& observer)
      : scoring_(scoring),
        settings_(settings),
        seconds_now_(seconds_now),
        stop_(stop),
        observer_(observer),
        random_(settings.seed),
        test_(settings.test),
        archive_(settings.archive_size, kAlike),
        order_(kStartStates) {
    for (size_t i = 0; i < settings.templates.size(); ++i) templates_left_.push_back(i);
    template_estimates_.assign(settings.templates.size(), -std::numeric_limits<double>::infinity());
    std::iota(order_.begin(), order_.end(), 0);
    for (int i = kStartStates - 1; i > 0; --i) std::swap(order_[i], order_[random_.Below(i + 1)]);
  }

  EvolveResult Run(const ArmyFile& start) {
    best_ = start;
    best_.wins = 0;
    best_.losses = 0;
    base_ = best_;
    best_states_ = base_states_ = std::vector<float>(kStartStates, kUnknown);
    archive_.Offer({best_, 0, 0, "the start army"});
    SetCurrent(best_, best_states_);
    Climb();
    status_.seconds = seconds_now_();
    status_.exact_done.reset();
    EvolveResult result;
    result.best = best_;
    result.status = status_;
    result.climb = climb_;
    result.archive = archive_.members();
    if (!CurrentIsBest()) result.unconfirmed = ArchivedArmy{current_, CurrentEstimate(), status_.seconds, "kept last"};
    result.stopped = stop_();
    return result;
  }

 private:
  bool OutOfTime() const { return settings_.seconds && seconds_now_() >= *settings_.seconds; }
  bool Stopping() const { return stop_() || OutOfTime(); }
  bool Done() const {
    return Stopping() || (settings_.generations && status_.generation >= *settings_.generations);
  }
  bool CurrentIsBest() const { return current_.cells == best_.cells; }
  bool CurrentIsBase() const { return current_.cells == base_.cells; }

  // The start army is not scored exactly at first: the paired battles need
  // its scores only on the states they play, and the first confirmation
  // tells its score from them. Only a run that keeps nothing scores it
  // exactly, at the end, so that the best score printed is always exact.
  // The time limit is the search's: the exact score that ends it may run
  // past it.
  void Climb() {
    const auto exact_cost = static_cast<int64_t>(settings_.screening_per_exact * kStartStates);
    while (!Done()) {
      ++status_.generation;
      screened_ += Round();
      Report();
      if (CurrentIsBase() || screened_ < exact_cost) continue;
      if (!Confirm()) return;
    }
    // The search ends with an exact score, past the time limit if need be:
    // of the army kept last, or of the start army when nothing was kept.
    if (stop_()) return;
    if (!CurrentIsBase()) {
      Confirm();
      return;
    }
    if (status_.best_score) return;
    if (!CurrentIsBest()) SetCurrent(best_, best_states_);
    Confirm();
  }

  void SetCurrent(const ArmyFile& army, std::vector<float> states) {
    current_ = army;
    current_states_ = std::move(states);
    // Templates still under test are tried again against the new army.
    for (const Candidate& c : candidates_) {
      if (c.template_index) templates_left_.push_front(*c.template_index);
    }
    candidates_.clear();
    // Fresh start states for the tests against this army.
    next_state_ = random_.Below(kStartStates);
  }

  // One round: fills the free places with new candidates, plays them on the
  // round's start states and hears the verdicts. Gives the army-states scored.
  int64_t Round() {
    while (static_cast<int>(candidates_.size()) < settings_.candidates) candidates_.push_back(Breed());
    std::vector<uint16_t> states;
    bool current_known = true;
    for (int i = 0; i < settings_.round_states; ++i) {
      const uint16_t k = order_[(next_state_ + i) % kStartStates];
      states.push_back(k);
      current_known = current_known && !std::isnan(current_states_[k]);
    }
    next_state_ = (next_state_ + settings_.round_states) % kStartStates;
    std::vector<ArmyFile> armies;
    for (const Candidate& c : candidates_) armies.push_back(c.army);
    if (!current_known) armies.push_back(current_);
    const std::vector<std::vector<float>> scores = scoring_.StateScores(armies, states);
    if (!current_known) {
      for (size_t i = 0; i < states.size(); ++i) current_states_[states[i]] = scores.back()[i];
    }
    for (size_t c = 0; c < candidates_.size(); ++c) {
      for (size_t i = 0; i < states.size(); ++i) candidates_[c].test.Add(scores[c][i] - current_states_[states[i]]);
    }
    Verdicts();
    return static_cast<int64_t>(armies.size()) * settings_.round_states;
  }

  void Verdicts() {
    std::optional<Candidate> keeper;
    std::vector<Candidate> undecided;
    for (Candidate& c : candidates_) {
      const Verdict verdict = c.test.verdict();
      if (verdict == Verdict::kUndecided || (verdict == Verdict::kKeep && keeper)) {
        undecided.push_back(std::move(c));
        continue;
      }
      ++status_.tried;
      if (c.template_index) template_estimates_[*c.template_index] = CurrentEstimate() + c.test.mean();
      if (verdict == Verdict::kDrop) {
        Event("dropped " + c.origin + ": " + TestText(c.test) +
              (c.test.states() >= c.test.settings().max_states ? ", undecided" : ", no better"));
        ++dropped_in_a_row_;
      } else {
        keeper = std::move(c);
      }
    }
    candidates_ = std::move(undecided);
    if (!keeper) {
      if (dropped_in_a_row_ >= settings_.finer_after) AskForLess();
      return;
    }
    dropped_in_a_row_ = 0;
    ++status_.kept;
    // Tests that keep early are the lucky ones, so the sum of kept gains runs
    // ahead of the truth; a score stays within 0-100 all the same.
    const double estimate = std::clamp(CurrentEstimate() + keeper->test.mean(), 0.0, 100.0);
    Event("kept " + keeper->origin + ": " + TestText(keeper->test) + ", better; about " + Fixed("%.2f", estimate));
    archive_.Offer({keeper->army, estimate, seconds_now_(), keeper->origin});
    // The base's scores on the states it played stay known for the
    // confirmation that may lead back to it, and the start army's for
    // telling its score.
    if (CurrentIsBase()) base_states_ = current_states_;
    if (CurrentIsBest()) best_states_ = current_states_;
    SetCurrent(keeper->army, std::vector<float>(kStartStates, kUnknown));
    status_.current_score = estimate;
  }

  // Halves the gain new tests ask for, and lets them take four times the
  // states, since the states a test needs grow with the square of its
  // precision.
  void AskForLess() {
    dropped_in_a_row_ = 0;
    if (test_.gain <= settings_.finest_gain) {
      if (settings_.fresh_climbs) ClimbAfresh();
      return;
    }
    const double gain = std::max(test_.gain / 2, settings_.finest_gain);
    const double states = test_.max_states * (test_.gain / gain) * (test_.gain / gain);
    test_.max_states = static_cast<int>(std::min<double>(states, kStartStates));
    test_.gain = gain;
    Event("no change kept in the last " + std::to_string(settings_.finer_after) + " tried: now keeping gains of " +
          Fixed("%.2f", gain) + " a state, after at most " + std::to_string(test_.max_states) + " start states");
  }

  // Leaves the current climb for one from the template that scored best
  // against the armies it was tried on, with the first test's gain again. The
  // best army stays; the new climb's armies replace it once exactly better.
  void ClimbAfresh() {
    std::optional<size_t> pick;
    for (size_t i = 0; i < template_estimates_.size(); ++i) {
      if (climbed_from_[i] || settings_.templates[i].army.cells == current_.cells) continue;
      if (!pick || template_estimates_[i] > template_estimates_[*pick]) pick = i;
    }
    if (!pick) return;
    climbed_from_[*pick] = true;
    if (CurrentIsBest()) best_states_ = current_states_;
    const ArmyTemplate& t = settings_.templates[*pick];
    Event("no change kept at the finest gain either: climbing afresh from the template " + t.name +
          (std::isfinite(template_estimates_[*pick]) ? ", about " + Fixed("%.2f", template_estimates_[*pick]) : "") +
          ", keeping the best army");
    base_ = t.army;
    base_.author = best_.author;
    base_.wins = 0;
    base_.losses = 0;
    base_score_.reset();
    base_states_.assign(kStartStates, kUnknown);
    test_ = settings_.test;
    status_.current_score.reset();
    screened_ = 0;
    SetCurrent(base_, base_states_);
  }

  // The current army's score: exact, estimated through the kept changes, or
  // (the start army before any is kept) the mean of the states it played.
  double CurrentEstimate() {
    if (status_.current_score) return *status_.current_score;
    double sum = 0;
    int count = 0;
    for (const float score : current_states_) {
      if (std::isnan(score)) continue;
      sum += score;
      ++count;
    }
    return count ? sum / count : 0;
  }

  static std::string TestText(const PairedComparison& test) {
    return std::to_string(test.states()) + " start states, " + Fixed("%+.2f", test.mean()) + " a state";
  }

  // A new candidate: a template while any are left, else the current army
  // crossed with an archive army, or changed one to three times.
  Candidate Breed() {
    Candidate c{current_, "", PairedComparison(test_), std::nullopt};
    while (!templates_left_.empty()) {
      const size_t index = templates_left_.front();
      templates_left_.pop_front();
      const ArmyTemplate& t = settings_.templates[index];
      if (t.army.cells == current_.cells) continue;
      c.army.cells = t.army.cells;
      c.origin = "the template " + t.name;
      c.template_index = index;
      return c;
    }
    std::vector<const ArchivedArmy*> partners;
    for (const ArchivedArmy& member : archive_.members()) {
      if (member.army.cells != current_.cells) partners.push_back(&member);
    }
    if (!partners.empty() && random_.Below(100) < settings_.crossover_percent) {
      const ArchivedArmy& partner = *partners[random_.Below(static_cast<int>(partners.size()))];
      const std::string block = CrossBlock(c.army, partner.army, random_);
      if (!block.empty()) {
        c.origin = block.substr(0, block.find(" from ")) + " from " +
                   (partner.army.cells == best_.cells && !status_.best_score
                        ? std::string("the start army")
                        : "an archive army of about " + Fixed("%.2f", partner.score));
        return c;
      }
    }
    const int changes = 1 + random_.Below(3);
    for (int i = 0; i < changes; ++i) {
      const std::string change = Mutate(c.army, random_, settings_.kinds);
      c.origin += (c.origin.empty() ? "" : "; ") + change;
    }
    return c;
  }

  // The current army scored exactly: the new best army if exactly better,
  // else the new base of a fresh climb if better than its base, else the
  // search goes back to the base. The first time, the start army's score is
  // told from the states it played: the exact score less the paired
  // difference there; when that difference does not favour the kept army,
  // the start is scored exactly as well. False when stopped meanwhile.
  bool Confirm() {
    std::optional<ExactScore> scored = Exact(current_);
    if (!scored) return false;
    screened_ = 0;
    if (CurrentIsBest()) {
      // Nothing was kept: the start's own exact score.
      SetStartScore(scored->score, false);
      best_states_ = base_states_ = scored->states;
      SetCurrent(best_, std::move(scored->states));
      return true;
    }
    ++status_.exact;
    archive_.Offer({current_, scored->score, seconds_now_(), "confirmed " + Fixed("%.3f", scored->score)});
    if (!status_.best_score && !TellStartScore(*scored)) return false;
    const bool fresh_climb = base_.cells != best_.cells;
    if (scored->score > *status_.best_score) {
      Event("confirmed: exact score " + Fixed("%.3f", scored->score) + ", up from " +
            Fixed("%.3f", *status_.best_score));
      best_ = base_ = current_;
      status_.best_score = status_.current_score = base_score_ = scored->score;
      AddClimb();
      best_states_ = base_states_ = scored->states;
      SetCurrent(current_, std::move(scored->states));
    } else if (fresh_climb && (!base_score_ || scored->score > *base_score_)) {
      Event("confirmed for the fresh climb: exact score " + Fixed("%.3f", scored->score) + ", below the best " +
            Fixed("%.3f", *status_.best_score) + "; climbing on from it");
      base_ = current_;
      status_.current_score = base_score_ = scored->score;
      base_states_ = scored->states;
      SetCurrent(current_, std::move(scored->states));
    } else {
      Event("not confirmed: exact score " + Fixed("%.3f", scored->score) + ", not above " +
            (fresh_climb ? "the fresh climb's " + Fixed("%.3f", *base_score_) + "; back to its base"
                         : "the best " + Fixed("%.3f", *status_.best_score) + "; back to the best army"));
      status_.current_score = fresh_climb ? base_score_ : status_.best_score;
      SetCurrent(base_, base_states_);
    }
    return true;
  }

  // The start army's score beside the first exact score of a kept army.
  bool TellStartScore(const ExactScore& kept) {
    PairedComparison paired(settings_.test);
    for (int k = 0; k < kStartStates; ++k) {
      if (!std::isnan(best_states_[k])) paired.Add(kept.states[k] - best_states_[k]);
    }
    if (paired.states() >= settings_.test.min_states && paired.mean() > 0) {
      SetStartScore(kept.score - paired.mean(), true);
      Event("the start army: about " + Fixed("%.3f", *status_.start_score) + ", from " +
            std::to_string(paired.states()) + " start states paired with the exact score");
      return true;
    }
    std::optional<ExactScore> start = Exact(best_);
    if (!start) return false;
    SetStartScore(start->score, false);
    best_states_ = std::move(start->states);
    if (base_.cells == best_.cells) base_states_ = best_states_;
    return true;
  }

  void SetStartScore(double score, bool estimated) {
    status_.start_score = status_.best_score = score;
    status_.start_estimated = estimated;
    if (CurrentIsBest()) status_.current_score = score;
    if (!estimated) Event("the start army: exact score " + Fixed("%.3f", score));
    archive_.Offer({best_, score, 0, "the start army"});
    const ClimbPoint point{0, score, 0, 0};
    climb_.insert(climb_.begin(), point);
    observer_.OnClimb(point, best_);
  }

  std::optional<ExactScore> Exact(const ArmyFile& army) {
    status_.exact_done = 0;
    Report();
    // Once begun, an exact score is finished even past the time limit.
    std::optional<ExactScore> score = scoring_.Exact(
        army, [this] { return stop_(); },
        [this](double done) {
          status_.exact_done = done;
          Report();
        });
    status_.exact_done.reset();
    return score;
  }

  void AddClimb() {
    const ClimbPoint point{status_.generation, *status_.best_score, seconds_now_(), status_.tried};
    climb_.push_back(point);
    observer_.OnClimb(point, best_);
  }

  void Event(const std::string& text) {
    observer_.OnEvent(Fixed("%.1f", seconds_now_()) + " s, round " + std::to_string(status_.generation) + ": " + text);
  }

  void Report() {
    status_.seconds = seconds_now_();
    status_.seconds_left.reset();
    if (settings_.seconds) {
      status_.seconds_left = std::max(0.0, *settings_.seconds - status_.seconds);
    } else if (settings_.generations && status_.generation > 0) {
      status_.seconds_left = status_.seconds / status_.generation * (*settings_.generations - status_.generation);
    }
    observer_.OnProgress(status_);
  }

  SuiteScoring& scoring_;
  const EvolveSettings& settings_;
  const std::function<double()>& seconds_now_;
  const std::function<bool()>& stop_;
  EvolveObserver& observer_;
  SearchRandom random_;
  SequentialSettings test_;  // the paired test new candidates get
  int dropped_in_a_row_ = 0;
  ArmyArchive archive_;
  EvolveStatus status_;
  std::vector<uint16_t> order_;  // the start states in the run's own order
  int next_state_ = 0;           // where the next round's states begin in it
  ArmyFile best_;  // exactly scored, or the start army before the first confirmation
  // The army a climb goes back to when a kept army is not confirmed: the best
  // army, or the best of a fresh climb from a template (its exact score, none
  // before its first confirmation).
  ArmyFile base_;
  std::optional<double> base_score_;
  std::vector<float> base_states_;
  std::vector<ClimbPoint> climb_;
  ArmyFile current_;
  std::vector<float> current_states_;  // the current army's score per state, NaN where not yet played
  std::vector<float> best_states_;  // the best army's score per state, NaN where not yet played
  std::vector<double> template_estimates_;  // each template's score as its test against the army it met told it
  std::vector<bool> climbed_from_ = std::vector<bool>(settings_.templates.size());
  std::vector<Candidate> candidates_;
  std::deque<size_t> templates_left_;  // indexes into the settings' templates
  int64_t screened_ = 0;          // army-states scored since the last exact score
};

}  // namespace

Evolver::Evolver(SuiteScoring& scoring, EvolveSettings settings, std::function<double()> seconds_now)
    : scoring_(scoring), settings_(std::move(settings)), seconds_now_(std::move(seconds_now)) {}

EvolveResult Evolver::Run(const ArmyFile& start, const std::function<bool()>& stop, EvolveObserver& observer) {
  return Search(scoring_, settings_, seconds_now_, stop, observer).Run(start);
}

}  // namespace talvanor::wartool
