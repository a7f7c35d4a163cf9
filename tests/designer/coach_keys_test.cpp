// The coach's keys on the editing screen of a designer on a headless machine,
// against a small suite whose battles end in the first clicks.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ascii.h"
#include "screenkit/lettering.h"
#include "battle/rules/battle.h"
#include "designer/designer.h"
#include "wartool/wartool.h"
#include "tests/designer/designer_keys.h"
#include "tests/support/test_support.h"
#include "tests/battle/scoring/scoring_fixtures.h"

namespace talvanor {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;
using scoring::testing::DuelNorth;
using scoring::testing::DuelSouth;
using scoring::testing::RushNorth;

constexpr int kSample = 64;

std::string Bytes(const ArmyFile& army) {
  const auto bytes = army.ToBytes();
  return std::string(bytes.begin(), bytes.end());
}

std::string Figure(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

class CoachKeysTest : public ::testing::Test {
 protected:
  CoachKeysTest() : machine_(Machine::ForTest(dir_.path())) {
    dir_.Write("ALPHA.WAR", Bytes(DuelSouth()));
    fs::create_directories(dir_.path() / "mini");
    dir_.Write("mini/north.war", Bytes(DuelNorth()));
    dir_.Write("mini/rush.war", Bytes(RushNorth()));
    dir_.Write("mini/alpha.war", Bytes(DuelSouth()));  // the army itself: left out, as bench does
    designer_ = std::make_unique<Designer>(*machine_, nullptr, CoachSettings{kSample, 2});
    Keys("<down> <enter>");  // ALPHA.WAR
  }
  void Keys(std::string_view script) { testing::TypeKeys(*machine_, *designer_, script); }
  // The panel's lines once the scoring asked for has ended.
  std::vector<std::string> Scored() {
    designer_->FollowScoring();
    std::vector<std::string> texts;
    for (const PanelLine& line : designer_->coach().Lines()) texts.push_back(line.text);
    return texts;
  }
  static bool Holds(const std::vector<std::string>& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  }
  const ArmyEditor& Editor() { return *designer_->editor(); }

  ScratchDir dir_;
  std::unique_ptr<Machine> machine_;
  std::unique_ptr<Designer> designer_;
};

// True when the screen shows `text` in the given colours at (x, y), pixel
// for pixel as the lettering draws it.
bool ScreenShows(const Machine& m, float x, float y, const PanelLine& line) {
  ScratchDir scratch;
  auto reference = Machine::ForTest(scratch.path());
  DrawTextAt(*reference, x, y, line.letter_colour, line.box_colour, line.text, 0);
  const int width = 8 * static_cast<int>(line.text.size());
  for (int row = static_cast<int>(y); row < static_cast<int>(y) + 13; ++row) {
    for (int column = static_cast<int>(x); column < static_cast<int>(x) + width; ++column) {
      const size_t at = static_cast<size_t>(row) * Screen::kWidth + column;
      if (m.screen.pixels()[at] != reference->screen.pixels()[at]) return false;
    }
  }
  return true;
}

TEST_F(CoachKeysTest, QuickScoreIsWhatBenchGivesOnTheSameStates) {
  Keys("u mini <enter> b");
  const std::vector<std::string> lines = Scored();

  std::ostringstream out, err;
  ASSERT_EQ(wartool::RunWartool({"bench", (dir_.path() / "ALPHA.WAR").string(), (dir_.path() / "mini").string(),
                                 "--sample", std::to_string(kSample), "--json", "-"},
                                out, err),
            0)
      << err.str();
  const auto bench = nlohmann::json::parse(out.str());
  ASSERT_TRUE(bench["army_left_out"].get<bool>());
  EXPECT_TRUE(Holds(lines, "SUITE MINI")) << ::testing::PrintToString(lines);
  EXPECT_TRUE(Holds(lines, "2 OPPONENTS"));
  EXPECT_TRUE(Holds(lines, "SCORE " + Figure(bench["score"]) + " OF 100")) << ::testing::PrintToString(lines);
  EXPECT_TRUE(
      Holds(lines, "95 PCT RANGE " + Figure(bench["score_interval"][0]) + " - " + Figure(bench["score_interval"][1])));
  EXPECT_TRUE(Holds(lines, "FROM " + std::to_string(kSample) + " START STATES"));

  // Each worst opponent with the share of battles bench says it loses to it.
  const CoachReport& report = *designer_->coach().coach().report();
  ASSERT_FALSE(report.worst.empty());
  for (const CoachOpponent& worst : report.worst) {
    for (const auto& opponent : bench["opponents"]) {
      if (opponent["name"] != worst.name) continue;
      const double lost = (opponent["as_south"]["loss"].get<double>() + opponent["as_north"]["loss"].get<double>()) / 2;
      EXPECT_NEAR(worst.lost, lost, 1e-12) << worst.name;
    }
  }

  // And the screen shows those lines where the palette was.
  const std::vector<PanelLine> shown = designer_->coach().Lines();
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_TRUE(ScreenShows(*machine_, 430, 40 + 16 * static_cast<float>(i), shown[i])) << shown[i].text;
  }
}

TEST_F(CoachKeysTest, EscStopsTheExactScoreAndKeepsTheQuickOne) {
  Keys("u mini <enter> b");
  const std::vector<std::string> quick = Scored();
  machine_->keyboard.Press(Key::Char('e'));
  designer_->HandlePendingKeys();
  ASSERT_TRUE(designer_->coach().busy());
  EXPECT_EQ(designer_->coach().Lines()[1].text, "EXACT SCORE");
  machine_->keyboard.Press(keys::kEsc);  // typed in the window while it scores
  const std::vector<std::string> after = Scored();
  EXPECT_EQ(designer_->coach().coach().phase(), Coach::Phase::kStopped);
  EXPECT_LT(designer_->coach().coach().battles_done(), designer_->coach().coach().battles_total());
  EXPECT_EQ(after[1], "SCORING STOPPED");
  EXPECT_EQ(std::vector<std::string>(after.begin() + 2, after.end()),
            std::vector<std::string>(quick.begin() + 1, quick.end()));
  EXPECT_TRUE(designer_->coach().shown());
  Keys("<esc>");  // Esc again closes the coach, and the editor stays
  EXPECT_FALSE(designer_->coach().shown());
  ASSERT_NE(designer_->editor(), nullptr);
}

TEST_F(CoachKeysTest, OtherKeysCloseTheCoachAndEdit) {
  Keys("u mini <enter> b");
  Scored();
  Keys("<right>");
  EXPECT_FALSE(designer_->coach().shown());
  EXPECT_EQ(Editor().column(), 2);
  Keys("1");  // with the coach closed, a digit is no key of the coach
  EXPECT_EQ(designer_->coach().message(), "");
}

TEST_F(CoachKeysTest, ASuiteThatIsNotThereIsNamed) {
  Keys("u nowhere <enter> b");
  Scored();
  EXPECT_EQ(designer_->coach().coach().phase(), Coach::Phase::kFailed);
  const std::string error = designer_->coach().coach().error();
  EXPECT_EQ(error.rfind("nowhere: no such suite folder (looked at " + (dir_.path() / "nowhere").string(), 0), 0u)
      << error;
  EXPECT_EQ(designer_->coach().coach().error_screen(), "NO SUITE FOLDER NOWHERE HERE OR IN THE GAME FOLDER");
  EXPECT_FALSE(designer_->coach().coach().report());
}

// A stand-in for the battle program that notes how it was started and keeps
// copies of the files it was given.
void WriteStandIn(const fs::path& dir) {
  std::ofstream script(dir / "vostrel");
  script << "#!/bin/sh\n"
         << "mkdir -p '" << (dir / "seen").string() << "'\n"
         << "cp ./* '" << (dir / "seen").string() << "/'\n"
         << "{ echo \"$*\"; echo \"$TALVANOR_SEED\"; echo \"${TALVANOR_KEYS-none}\"; pwd; } > '"
         << (dir / "started").string() << "'\n";
  script.close();
  fs::permissions(dir / "vostrel", fs::perms::owner_all);
}

std::vector<std::string> LinesOf(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(CoachKeysTest, PlaysALostBattleOnCopiesAndLeavesTheArmyAsItWas) {
  WriteStandIn(dir_.path());
  // An edit not saved: the battle is the army's as it stands on the screen.
  Keys("<down> <space> u mini <enter> b");
  Scored();
  const ArmyFile before = Editor().army();
  const std::string file_before = dir_.Read("ALPHA.WAR");
  const LostBattle lost = *designer_->coach().coach().lost_battle(0);
  setenv("TALVANOR_KEYS", "the designer's own", 1);
  Keys("1");
  unsetenv("TALVANOR_KEYS");

  const std::vector<std::string> started = LinesOf(dir_.path() / "started");
  ASSERT_EQ(started.size(), 4u);
  const std::string south = lost.army_south ? "ALPHA.WAR" : lost.opponent_name;
  const std::string north = lost.army_south ? lost.opponent_name : "ALPHA.WAR";
  EXPECT_EQ(started[0], south + " " + north + " 2500 0 1");
  EXPECT_EQ(started[1], lost.seed);
  EXPECT_EQ(started[2], "none");
  EXPECT_NE(fs::path(started[3]), dir_.path());
  EXPECT_FALSE(fs::exists(started[3])) << "the scratch folder is left behind";

  // The battle the seed starts is one the army loses.
  const std::string seen_army = dir_.Read("seen/ALPHA.WAR");
  EXPECT_EQ(seen_army, Bytes(before));
  EXPECT_EQ(dir_.Read("seen/" + lost.opponent_name), Bytes(lost.opponent));
  const std::optional<int> state = scoring::StartOfSeedText(lost.seed);
  ASSERT_TRUE(state);
  const Outcome outcome = lost.army_south ? PlayBattle(before, lost.opponent, scoring::StartState(*state))
                                          : PlayBattle(lost.opponent, before, scoring::StartState(*state));
  const bool army_lost = lost.army_south ? (outcome.ending == Ending::kNorth || outcome.ending == Ending::kTimeNorth)
                                         : (outcome.ending == Ending::kSouth || outcome.ending == Ending::kTimeSouth);
  EXPECT_TRUE(army_lost) << EndingName(outcome.ending);

  // Back in the designer: the army, its unsaved edit and its file as they were.
  EXPECT_EQ(Bytes(Editor().army()), Bytes(before));
  EXPECT_TRUE(Editor().changed());
  EXPECT_EQ(dir_.Read("ALPHA.WAR"), file_before);
  EXPECT_EQ(designer_->coach().message(),
            "PLAYED " + AsciiUpper(south) + " SOUTH AGAINST " + AsciiUpper(north) + " NORTH   SEED " + lost.seed);
}

}  // namespace
}  // namespace talvanor
