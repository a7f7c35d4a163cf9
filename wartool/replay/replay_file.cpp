/*
 * Writes a battle as replay text and reads it back, refusing any text whose battle no longer plays
 * as recorded. FormatReplay emits a header, a rules line, a seed line, an ending line, then the
 * south and north army sections, each closed by "end". ReplayReader consumes exactly that order,
 * one nonblank line at a time through Next, and throws InputError naming the source at the first
 * mismatch. MakeReplay and the reader's final Check both run a Battle from the two armies and the
 * seed's start state, so a replay made here passes its own check.
 */
#include "wartool/replay/replay_file.h"

#include <charconv>
#include <sstream>
#include <vector>

#include "battle/rules/battle_state.h"
#include "wartool/armies/army_inputs.h"
#include "wartool/armies/army_layout.h"
#include "wartool/outputs/fixed_text.h"
#include "wartool/scoring/scoring_library.h"

namespace talvanor::wartool {
namespace {

constexpr std::string_view kHeader = "Talvanor replay";

// Leaves `value` untouched and returns false when HexValue reads nothing.
bool ParseHash(std::string_view text, uint64_t& value) {
  const std::optional<uint64_t> read = HexValue(text);
  if (read) value = *read;
  return read.has_value();
}

// Compares the name against EndingName of each listed ending; an unknown name gives nullopt, which
// Read reports as a malformed ending line.
std::optional<Ending> EndingNamed(std::string_view name) {
  for (Ending e : {Ending::kNorth, Ending::kSouth, Ending::kTimeNorth, Ending::kTimeSouth, Ending::kDraw}) {
    if (EndingName(e) == name) return e;
  }
  return std::nullopt;
}

// Splits on any whitespace, so runs of spaces or tabs count as one gap; a blank line gives no
// words.
std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The layout without its legend: the replay stays small.
std::string ArmySection(std::string_view side, const ReplayArmy& army) {
  // The cells hash on this line is what ReadArmy compares against the reparsed layout, so any edit
  // to the layout lines below makes the replay unreadable.
  std::string text = "army " + std::string(side) + " " + army.name + " cells " + Hex(CellsHash(army.army)) + "\n";
  std::istringstream layout(FormatLayout(army.army));
  for (std::string line; std::getline(layout, line);) {
    if (!line.starts_with("#")) text += line + "\n";
  }
  return text + "end\n";
}

// A name the battle program can be given: a file name in its folder.
bool IsPlainFileName(const std::string& name) {
  // Rejects empty, "." and "..", and any name holding a slash, backslash, space or tab, so the
  // name stays one word on the army line and names no other folder.
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\ \t") == std::string::npos;
}

class ReplayReader {
 public:
  ReplayReader(std::string_view text, const std::string& source) : in_(std::string(text)), source_(source) {}

  // Sections are read in the fixed order FormatReplay writes them; each step consumes the next
  // nonblank line, so a reordered or missing section fails on the line where it was expected.
  Replay Read() {
    Replay replay;
    if (!Next() || line_ != kHeader) Fail("not a replay file (it must begin with \"" + std::string(kHeader) + "\")");
    ReadRules();
    ExpectWords("seed", 2);
    replay.seed = words_[1];
    ExpectWords("ending", 6);
    const auto ending = EndingNamed(words_[1]);
    // ExpectWords has already checked for exactly six words, so indices 1 to 5 are in range;
    // "ending NAME click 37 field HASH" gives a click counter of 37.
    if (!ending || words_[2] != "click" || words_[4] != "field" || !ParseHash(words_[5], replay.field_hash)) {
      Fail("expected \"ending NAME click N field HASH\"");
    }
    replay.ending = *ending;
    replay.click_counter = NumberOf(words_[3]);
    replay.south = ReadArmy("south");
    replay.north = ReadArmy("north");
    // The seed is tested only after both armies are read, so a bad army is reported before a bad
    // seed.
    if (!StartOfSeedText(replay.seed)) throw InputError(source_ + ": the seed " + replay.seed + " is no number");
    // Last because it plays the whole battle: a failure here means the file parsed but no longer
    // reproduces its recorded ending, click or field.
    Check(replay);
    return replay;
  }

 private:
  // Skips blank and whitespace-only lines but still counts them in number_, so errors name the
  // real line; stripping a trailing carriage return lets CRLF files read the same.
  bool Next() {
    while (std::getline(in_, line_)) {
      ++number_;
      if (!line_.empty() && line_.back() == '\r') line_.pop_back();
      words_ = Words(line_);
      if (!words_.empty()) return true;
    }
    // Clearing at the end of input makes later checks such as line_ != "end" see an empty line
    // rather than the last one read.
    line_.clear();
    words_.clear();
    return false;
  }

  [[noreturn]] void Fail(const std::string& problem) const {
    throw InputError(source_ + ": line " + std::to_string(number_) + ": " + problem);
  }

  // Next runs first, so words_[0] is read only when the line has at least one word.
  void ExpectWords(std::string_view first, size_t count) {
    if (!Next() || words_[0] != first || words_.size() != count) {
      Fail("expected a \"" + std::string(first) + "\" line");
    }
  }

  // from_chars must consume the whole word: "37" gives 37, while "37x" fails the line.
  float NumberOf(const std::string& word) const {
    float value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size()) Fail("\"" + word + "\" is no number");
    return value;
  }

  void ReadRules() {
    ExpectWords("rules", 2);
    // Compared as read: any other number, however large, is another version.
    if (NumberOf(words_[1]) != kRulesVersion) {
      throw InputError(source_ + ": recorded with the rules of version " + words_[1] + ", but this game plays version " +
                       std::to_string(kRulesVersion) + ": its battle would not play the same here");
    }
  }

  // Exactly five words with `side` in second place, so the south section must come before the
  // north one.
  ReplayArmy ReadArmy(std::string_view side) {
    uint64_t check = 0;
    if (!Next() || words_.size() != 5 || words_[0] != "army" || words_[1] != side || words_[3] != "cells" ||
        !ParseHash(words_[4], check)) {
      Fail("expected \"army " + std::string(side) + " NAME.WAR cells HASH\"");
    }
    ReplayArmy army{words_[2], {}};
    if (!IsPlainFileName(army.name)) Fail("the army's name \"" + army.name + "\" is no file name");
    // Taken before the layout lines are read, so a layout error points at the army's header line
    // rather than at its end line.
    const int first_line = number_;
    std::string layout;
    while (Next() && line_ != "end") layout += line_ + "\n";
    // When input runs out, Next clears line_, so a missing "end" is caught here instead of parsing
    // a cut-short layout.
    if (line_ != "end") Fail("the " + std::string(side) + " army has no \"end\" line");
    try {
      army.army = ParseLayout(layout);
    } catch (const LayoutError& e) {
      throw InputError(source_ + ": the " + std::string(side) + " army (from line " + std::to_string(first_line) +
                       "): " + e.what());
    }
    if (CellsHash(army.army) != check) {
      throw InputError(source_ + ": the " + std::string(side) + " army's cells do not match their check " +
                       Hex(check) + ": the army was changed after the battle was recorded");
    }
    return army;
  }

  // Plays the battle again from the recorded armies and the seed's start state; ending, click
  // count and field hash must all match.
  void Check(const Replay& replay) const {
    Battle battle(replay.south.army, replay.north.army, replay.start_state());
    const Outcome outcome = battle.Run();
    const uint64_t hash = FieldHash(battle.state());
    if (outcome.ending != replay.ending || outcome.click_counter != replay.click_counter || hash != replay.field_hash) {
      throw InputError(source_ + ": the battle no longer plays as recorded (recorded " +
                       std::string(EndingName(replay.ending)) + " at click " + CompactCount(replay.click_counter) +
                       " with field " + Hex(replay.field_hash) + ", played " + std::string(EndingName(outcome.ending)) +
                       " at click " + CompactCount(outcome.click_counter) + " with field " + Hex(hash) + ")");
    }
  }

  // Truncates toward zero, as FormatReplay writes the click, so 37.0 prints "37".
  static std::string CompactCount(float clicks) { return std::to_string(static_cast<int>(clicks)); }

  std::istringstream in_;
  std::string source_;
  std::string line_;
  std::vector<std::string> words_;
  // Count of lines consumed so far, blank ones included; 0 before the first Next.
  int number_ = 0;
};

}  // namespace

// A seed StartOfSeedText cannot read becomes state 0, but MakeReplay and the reader both refuse
// such seeds before calling this.
uint32_t Replay::start_state() const { return StartState(StartOfSeedText(seed).value_or(0)); }

Replay MakeReplay(ReplayArmy south, ReplayArmy north, const std::string& seed) {
  // Checked before any battle runs, so a refused seed never yields a replay.
  if (!StartOfSeedText(seed)) throw InputError("the seed " + seed + " is no number the battle program takes");
  Replay replay;
  replay.seed = seed;
  replay.south = std::move(south);
  replay.north = std::move(north);
  Battle battle(replay.south.army, replay.north.army, replay.start_state());
  const Outcome outcome = battle.Run();
  replay.ending = outcome.ending;
  replay.click_counter = outcome.click_counter;
  replay.field_hash = FieldHash(battle.state());
  return replay;
}

std::string FormatReplay(const Replay& replay) {
  std::string text = std::string(kHeader) + "\n";
  // Writes the replay's own rules_version, while the reader accepts only kRulesVersion.
  text += "rules " + std::to_string(replay.rules_version) + "\n";
  text += "seed " + replay.seed + "\n";
  text += "ending " + std::string(EndingName(replay.ending)) + " click " +
          std::to_string(static_cast<int>(replay.click_counter)) + " field " + Hex(replay.field_hash) + "\n";
  return text + ArmySection("south", replay.south) + ArmySection("north", replay.north);
}

Replay ParseReplay(std::string_view text, const std::string& source) { return ReplayReader(text, source).Read(); }

Replay ReadReplay(const std::filesystem::path& path) {
  return ParseReplay(ReadTextFile(path, "a replay file"), path.string());
}

}  // namespace talvanor::wartool
