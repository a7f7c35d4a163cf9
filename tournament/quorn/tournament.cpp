/*
 * Builds, steps and stores a round-robin tournament. RoundRobin pairs army indices by the circle
 * method, and NewTournament turns its rounds into the battle list, one phase per round with sides
 * alternating within a pairing. The Tournament methods read that list to find open battles,
 * pairings and the next phase. ToLines and FromLines write and read the state file, and FromLines
 * checks phase numbers so that Advance stays within the schedule.
 */
#include "tournament/quorn/tournament.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <sstream>

namespace talvanor::quorn {

namespace {

constexpr std::string_view kTag = "QUORN TOURNAMENT 1";
// Indexed by BattleResult's value in both directions, so this order must match the enum's.
constexpr std::array<std::string_view, 5> kBattleResultNames = {"PENDING", "SOUTH", "NORTH", "DRAW", "VOID"};

std::optional<int> ToInt(const std::string& word) {
  int value = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word must be a number in int's range: 12x or a too-large number gives nullopt.
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

std::optional<BattleResult> ToBattleResult(const std::string& word) {
  for (size_t i = 0; i < kBattleResultNames.size(); ++i)
    if (word == kBattleResultNames[i]) return static_cast<BattleResult>(i);
  return std::nullopt;
}

bool SameArmies(const ScheduledBattle& a, const ScheduledBattle& b) {
  // Either order counts, as the battles of one pairing change sides.
  return (a.south == b.south && a.north == b.north) || (a.south == b.north && a.north == b.south);
}

}  // namespace

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

std::vector<std::vector<ArmyPair>> RoundRobin(int armies) {
  if (armies < 2) return {};
  const int slots = armies + armies % 2;  // an odd field gets a resting slot
  std::vector<std::vector<ArmyPair>> rounds;
  for (int round = 0; round < slots - 1; ++round) {
    // Slot 0 stays put; the others turn one place per round.
    auto army_at = [&](int slot) { return slot == 0 ? 0 : 1 + (slot - 1 + round) % (slots - 1); };
    std::vector<ArmyPair> pairings;
    for (int k = 0; k < slots / 2; ++k) {
      int first = army_at(k), second = army_at(slots - 1 - k);
      // The extra slot of an odd field holds the index armies, which is no army, so the army it
      // meets rests this round.
      if (first >= armies || second >= armies) continue;  // the resting army
      // Alternate who opens as south, so that no army always starts south.
      if ((k == 0 ? round : k) % 2 == 1) std::swap(first, second);
      pairings.emplace_back(first, second);
    }
    rounds.push_back(std::move(pairings));
  }
  return rounds;
}

Tournament NewTournament(std::vector<std::string> armies, int battles_per_pairing, int display_mode) {
  Tournament t;
  t.battles_per_pairing = battles_per_pairing;
  t.display_mode = display_mode;
  t.armies = std::move(armies);
  // Fewer than two armies give no rounds, so phases is 0 and the tournament is complete at once,
  // phase 1 lying beyond it.
  const auto rounds = RoundRobin(static_cast<int>(t.armies.size()));
  t.phases = static_cast<int>(rounds.size());
  for (int phase = 1; phase <= t.phases; ++phase) {
    for (const auto& [first, second] : rounds[phase - 1]) {
      for (int k = 0; k < battles_per_pairing; ++k) {
        // Odd-numbered battles swap sides, so with 2 per pairing the first army is south and then
        // north; a pairing's battles stay together, which Pairings relies on.
        const bool swapped = k % 2 == 1;
        t.battles.push_back({phase, t.armies[swapped ? second : first], t.armies[swapped ? first : second]});
      }
    }
  }
  return t;
}

std::vector<int> Tournament::PendingBattles() const {
  std::vector<int> pending;
  for (size_t i = 0; i < battles.size(); ++i)
    if (battles[i].phase == phase && !battles[i].Recorded()) pending.push_back(static_cast<int>(i) + 1);
  return pending;
}

int Tournament::OpenBattles() const {
  return static_cast<int>(
      std::count_if(battles.begin(), battles.end(), [](const ScheduledBattle& b) { return !b.Recorded(); }));
}

std::vector<std::string> Tournament::Pairings(bool all) const {
  std::vector<std::string> pairings;
  for (size_t i = 0; i < battles.size();) {
    size_t end = i + 1;
    // A run of battles in one phase between the same two armies is one pairing; its entry names
    // the first battle's south and north.
    while (end < battles.size() && battles[end].phase == battles[i].phase && SameArmies(battles[end], battles[i]))
      ++end;
    const bool open =
        std::any_of(battles.begin() + i, battles.begin() + end, [](const ScheduledBattle& b) { return !b.Recorded(); });
    if (all || open) pairings.push_back(battles[i].south + " " + battles[i].north);
    i = end;
  }
  return pairings;
}

void Tournament::Advance() {
  if (Complete()) return;
  // The first phase from the current one with a battle still to fight, in
  // one look at the battles, however many phases lie between.
  int next = phases + 1;
  for (const ScheduledBattle& b : battles)
    if (!b.Recorded() && b.phase >= phase) next = std::min(next, b.phase);
  phase = next;
}

std::vector<std::string> ToLines(const Tournament& t) {
  std::vector<std::string> lines = {
      std::string(kTag),
      "BATTLES " + std::to_string(t.battles_per_pairing),
      "MODE " + std::to_string(t.display_mode),
      "PHASE " + std::to_string(t.phase) + " OF " + std::to_string(t.phases),
      "PROGRESS " + std::to_string(t.progress.from_bytes) + " " + std::to_string(t.progress.from_open) + " " +
          std::to_string(t.progress.list_bytes),
  };
  for (const auto& army : t.armies) lines.push_back("ARMY " + army);
  for (const auto& b : t.battles) {
    lines.push_back("BATTLE " + std::to_string(b.phase) + " " + b.south + " " + b.north + " " +
                    std::string(kBattleResultNames[static_cast<int>(b.outcome)]));
  }
  return lines;
}

std::optional<Tournament> FromLines(const std::vector<std::string>& lines) {
  // The tag must be the first line exactly; keyword lines may then come in any order, a repeated
  // one overrides, and a missing one keeps the default.
  if (lines.empty() || lines[0] != kTag) return std::nullopt;
  Tournament t;
  for (size_t i = 1; i < lines.size(); ++i) {
    const auto w = Words(lines[i]);
    if (w.empty()) continue;
    std::optional<int> a, b, c;
    if (w[0] == "BATTLES" && w.size() == 2 && (a = ToInt(w[1]))) {
      t.battles_per_pairing = *a;
    } else if (w[0] == "MODE" && w.size() == 2 && (a = ToInt(w[1]))) {
      t.display_mode = *a;
    } else if (w[0] == "PHASE" && w.size() == 4 && (a = ToInt(w[1])) && (b = ToInt(w[3]))) {
      t.phase = *a;
      t.phases = *b;
    } else if (w[0] == "PROGRESS" && w.size() == 4 && (a = ToInt(w[1])) && (b = ToInt(w[2])) &&
               (c = ToInt(w[3]))) {
      t.progress = {*a, *b, *c};
    } else if (w[0] == "ARMY" && w.size() == 2) {
      t.armies.push_back(w[1]);
    } else if (w[0] == "BATTLE" && w.size() == 5 && (a = ToInt(w[1])) && ToBattleResult(w[4])) {
      t.battles.push_back({*a, w[2], w[3], *ToBattleResult(w[4])});
    } else {
      // Any unknown or malformed line rejects the whole file.
      return std::nullopt;
    }
  }
  // Every phase has a battle, so a damaged file cannot send Advance through
  // billions of empty phases.
  const auto battles = static_cast<int>(t.battles.size());
  // phase may be phases + 1, a complete tournament; phases above the battle count is refused.
  if (t.phases < 0 || t.phases > battles || t.phase < 1 || t.phase > t.phases + 1) return std::nullopt;
  for (const ScheduledBattle& b : t.battles)
    if (b.phase < 1 || b.phase > t.phases) return std::nullopt;
  // list_bytes may be -1, its never-measured value; the other counts must not be negative.
  if (t.progress.from_bytes < 0 || t.progress.from_open < 0 || t.progress.list_bytes < -1) return std::nullopt;
  return t;
}

}  // namespace talvanor::quorn
