/*
 * Tests the replay text format. It checks that parsing what was formatted gives the same replay
 * and the same text, and that a replay's recorded ending, click counter and field hash match a
 * fresh run of the battle from its seed. It also checks that cell codes without a character and
 * odd author bytes survive. Tampered or malformed texts are refused with an InputError whose
 * message starts with the file name handed to ParseReplay.
 */
#include "wartool/replay/replay_file.h"

#include <gtest/gtest.h>

#include "tests/wartool/replay/replay_fixtures.h"
#include "wartool/armies/army_layout.h"

namespace talvanor::wartool::testing {
namespace {

Replay DemoReplay() {
  return MakeReplay({"balanced.war", DemoArmy("balanced.war")}, {"fortress.war", DemoArmy("fortress.war")}, "31337");
}

// `text` with the first `from` after `after` replaced by `to`.
std::string Changed(std::string text, const std::string& after, const std::string& from, const std::string& to) {
  const size_t at = text.find(from, text.find(after));
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

TEST(ReplayFile, ReadsBackWhatItWrote) {
  const Replay written = DemoReplay();
  const Replay read = ParseReplay(FormatReplay(written), "battle.replay");
  EXPECT_EQ(read.seed, "31337");
  EXPECT_EQ(read.south.name, "balanced.war");
  EXPECT_EQ(read.north.name, "fortress.war");
  EXPECT_EQ(read.south.army.cells, written.south.army.cells);
  EXPECT_EQ(read.north.army.author, written.north.army.author);
  EXPECT_EQ(read.ending, written.ending);
  EXPECT_EQ(read.field_hash, written.field_hash);
  // Formatting is stable: a text read back formats to the same text.
  EXPECT_EQ(FormatReplay(read), FormatReplay(written));
}

// The recorded ending is the one the battle program reaches with that seed.
TEST(ReplayFile, RecordsTheBattleOfItsSeed) {
  const Replay replay = DemoReplay();
  // The start state comes from the seed text, so a replay can be checked by running its battle
  // again.
  EXPECT_EQ(replay.start_state(), StartState(*StartOfSeedText("31337")));
  Battle battle(replay.south.army, replay.north.army, replay.start_state());
  const Outcome outcome = battle.Run();
  EXPECT_EQ(replay.ending, outcome.ending);
  EXPECT_EQ(replay.click_counter, outcome.click_counter);
  EXPECT_EQ(replay.field_hash, FieldHash(battle.state()));
}

TEST(ReplayFile, OddCodesAndNamesSurviveTheText) {
  ArmyFile odd = DemoArmy("kamikaze.war");
  // Codes 2.5 and -3 name no kind, and the author holds markup characters and trailing spaces. The
  // seed "12.34" shows that a seed need not be a whole number.
  odd.cell(20, 1) = 2.5f;
  odd.cell(20, 2) = -3;
  odd.author = "A <B> & \"C\"          ";
  const Replay written = MakeReplay({"ODD.WAR", odd}, {"fortress.war", DemoArmy("fortress.war")}, "12.34");
  const Replay read = ParseReplay(FormatReplay(written), "odd.replay");
  EXPECT_EQ(read.south.army.cells, odd.cells);
  EXPECT_EQ(read.south.army.author, odd.author);
}

TEST(ReplayFile, RefusesWhatWouldNotPlayTrue) {
  const std::string good = FormatReplay(DemoReplay());
  struct Case {
    std::string name, text, message;
  };
  // A cell of the south army's first row with a piece, changed to another piece.
  std::string changed_cell = good;
  {
    // Goes to "army south", then to its "losses:" line, then to the end of that line. From there
    // it takes the first character that names a kind, skipping empty '.' cells.
    const size_t rows = changed_cell.find_first_of(
        "123456789abcdefghi", changed_cell.find('\n', changed_cell.find("losses:", changed_cell.find("army south"))));
    // Swapping to another kind keeps the row well formed, so only the cell check can catch it.
    changed_cell[rows] = changed_cell[rows] == '1' ? '2' : '1';
  }
  Replay other_ending = DemoReplay(), other_field = DemoReplay();
  // Flipping the ending or one bit of the field hash still gives well-formed text. Only rerunning
  // the battle shows the mismatch.
  other_ending.ending = other_ending.ending == Ending::kNorth ? Ending::kSouth : Ending::kNorth;
  other_field.field_hash ^= 1;
  const Case cases[] = {
      {"other rules", Changed(good, "", "rules 1", "rules 2"), "recorded with the rules of version 2"},
      {"rules beyond any version", Changed(good, "", "rules 1", "rules 3333333333331"),
       "recorded with the rules of version 3333333333331"},
      {"rules between versions", Changed(good, "", "rules 1", "rules 1.5"), "recorded with the rules of version 1.5"},
      {"changed cell", changed_cell, "south army's cells do not match their check"},
      {"changed check", Changed(good, "army north", "cells ", "cells 0"), "expected \"army north"},
      {"other ending", FormatReplay(other_ending), "no longer plays as recorded"},
      {"other field", FormatReplay(other_field), "no longer plays as recorded"},
      {"torn ending line", Changed(good, "", "field ", "field 0000000000000000 x"), "line 4"},
      {"other seed", Changed(good, "", "seed 31337", "seed 31338"), "no longer plays as recorded"},
      {"not a replay", "hello\n", "not a replay file"},
      {"empty", "", "not a replay file"},
      {"cut short", good.substr(0, good.find("army north")), "expected \"army north"},
      {"no end", good.substr(0, good.rfind("end")), "has no \"end\" line"},
      {"bad seed", Changed(good, "", "seed 31337", "seed many"), "the seed many is no number"},
      {"folder in a name", Changed(good, "", "balanced.war", "../balanced.war"), "is no file name"},
      {"bad layout", Changed(good, "army south", "author:", "author: " + std::string(30, 'X') + "\nauthor:"),
       "the south army"},
  };
  for (const Case& c : cases) {
    try {
      ParseReplay(c.text, "battle.replay");
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const InputError& e) {
      const std::string message = e.what();
      // Every refusal names the file it came from.
      EXPECT_TRUE(message.starts_with("battle.replay: ")) << c.name << ": " << message;
      EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
    }
  }
}

// MakeReplay checks the seed before it records anything.
TEST(ReplayFile, RefusesASeedTheBattleProgramWouldNotTake) {
  EXPECT_THROW(MakeReplay({"a.war", DemoArmy("balanced.war")}, {"b.war", DemoArmy("fortress.war")}, "soon"),
               InputError);
}

}  // namespace
}  // namespace talvanor::wartool::testing
