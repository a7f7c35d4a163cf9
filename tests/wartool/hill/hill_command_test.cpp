// wartool hill as a player and a tournament organiser run it: challenges
// placed as wartool rank ranks the same armies, only new pairings played,
// refusals, the inbox, the lock, and the hill put right after a kill.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <thread>
#include <nlohmann/json.hpp>

#include "tests/wartool/command_fixture.h"
#include "tests/battle/scoring/scoring_fixtures.h"
#include "wartool/hill/hill_folder.h"
#include "wartool/scoring/shard_parts.h"

namespace talvanor::wartool {
namespace {

namespace fs = std::filesystem;
using JsonValue = nlohmann::json;
using testing::FixtureArmy;

// Small armies whose battles end in the first clicks: key pieces on the
// front row with a few guards, each army different.
ArmyFile Small(int column, float guard) {
  return FixtureArmy("Author " + std::to_string(column), {{20, column, 9}, {20, column + 1, guard}, {19, column, 3}});
}

class HillCommandTest : public testing::CommandFixture {
 protected:
  HillCommandTest() {
    WriteArmy("alpha.war", testing::DuelSouth());
    WriteArmy("bravo.war", testing::DuelNorth());
    WriteArmy("charlie.war", testing::RushNorth());
    WriteArmy("delta.war", Small(18, 18));
    WriteArmy("echo.war", Small(22, 11));
  }
  void NewHill(int size = 3) { ASSERT_EQ(Run({"hill", "new", "@h", "--size", std::to_string(size), "--sample", "24"}), 0) << err.str(); }
  int Challenge(std::vector<std::string> armies) {
    std::vector<std::string> args = {"hill", "challenge", "@h"};
    for (const std::string& a : armies) args.push_back("@" + a);
    return Run(args);
  }
  JsonValue HillJson() const { return JsonValue::parse(dir.Read("h/hill.json")); }
  // The hill's record with the times of its challenges left out, which no two runs share.
  JsonValue Timeless(const std::string& hill) const {
    JsonValue j = JsonValue::parse(dir.Read(hill + "/hill.json"));
    for (JsonValue& c : j["history"]) c.erase("time");
    return j;
  }
  // Every file of a folder of the hill by its path there, with its bytes.
  std::map<std::string, std::string> Contents(const std::string& folder) const {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir.path() / folder)) {
      if (e.is_regular_file()) files[fs::relative(e.path(), dir.path() / folder).string()] = dir.Read(fs::relative(e.path(), dir.path()).string());
    }
    return files;
  }

  size_t Files(const fs::path& folder) const {
    size_t n = 0;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(dir.path() / folder, ec)) n += entry.is_regular_file();
    return n;
  }
};

TEST_F(HillCommandTest, StandingsEqualRankOnTheHillsArmiesAndTheLowestIsPushedOff) {
  NewHill();
  ASSERT_EQ(Challenge({"alpha.war", "bravo.war", "charlie.war", "delta.war"}), 0) << err.str();
  const JsonValue hill = HillJson();
  ASSERT_EQ(hill["members"].size(), 3u);
  ASSERT_EQ(hill["retired"].size(), 1u);
  ASSERT_EQ(hill["history"].size(), 4u);
  EXPECT_TRUE(fs::exists(dir.path() / "h/retired" / hill["retired"][0]["name"].get<std::string>()));
  EXPECT_EQ(hill["history"][3]["pushed_off"][0], hill["retired"][0]["name"]);

  ASSERT_EQ(Run({"rank", "@h/armies", "--sample", "24", "--json", "@rank.json"}), 0) << err.str();
  const JsonValue rank = JsonValue::parse(dir.Read("rank.json"));
  ASSERT_EQ(rank["armies"].size(), hill["members"].size());
  for (size_t i = 0; i < rank["armies"].size(); ++i) {
    for (const char* field : {"name", "author", "rank", "points", "win", "draw", "rating"}) {
      EXPECT_EQ(hill["members"][i][field], rank["armies"][i][field]) << i << " " << field;
    }
  }
  // Ages: every member that stayed through a challenge is one older for it.
  for (const JsonValue& m : hill["members"]) {
    EXPECT_EQ(m["age"].get<int>(), 4 - m["joined"].get<int>()) << m["name"];
  }
  ASSERT_EQ(Run({"hill", "show", "@h", "--json", "-"}), 0);
  EXPECT_EQ(out.str(), dir.Read("h/hill.json"));
  ASSERT_EQ(Run({"hill", "show", "@h"}), 0);
  for (const JsonValue& m : hill["members"]) EXPECT_NE(out.str().find(m["name"].get<std::string>()), std::string::npos);
}

TEST_F(HillCommandTest, AChallengePlaysOnlyTheChallengersPairings) {
  NewHill(4);
  ASSERT_EQ(Challenge({"alpha.war", "bravo.war", "charlie.war"}), 0) << err.str();
  EXPECT_EQ(Files("h/pairings"), 6u);
  ASSERT_EQ(Challenge({"delta.war"}), 0) << err.str();
  EXPECT_EQ(Files("h/pairings"), 12u) << "2 x 3 new pairings";
}

// Results of older rules are no results: the members' pairings are played
// again, and the player is told why the challenge takes longer.
TEST_F(HillCommandTest, ANewVersionOfTheRulesPlaysTheMembersPairingsAgain) {
  NewHill(4);
  ASSERT_EQ(Challenge({"alpha.war", "bravo.war", "charlie.war"}), 0) << err.str();
  const fs::path current = *fs::directory_iterator(dir.path() / "h/pairings");
  fs::rename(current, dir.path() / "h/pairings/rules-0-states-24");
  JsonValue hill = HillJson();
  hill["rules_version"] = 0;
  dir.Write("h/hill.json", hill.dump(1));
  ASSERT_EQ(Challenge({"delta.war"}), 0) << err.str();
  EXPECT_NE(out.str().find("The rules changed since this hill's standings were fought (version 0"), std::string::npos)
      << out.str();
  EXPECT_EQ(Files(fs::relative(current, dir.path())), 12u) << "all 4 x 3 pairings of the new rules";
  EXPECT_NE(HillJson()["rules_version"], 0);
}

TEST_F(HillCommandTest, RefusedArmiesAreRecordedAndChangeNothing) {
  NewHill(2);
  ASSERT_EQ(Challenge({"alpha.war", "bravo.war", "charlie.war"}), 0) << err.str();
  const std::string retired = HillJson()["retired"][0]["name"];
  const std::string member = HillJson()["members"][0]["name"];
  dir.Write("member_renamed.war", dir.Read("h/armies/" + member));
  dir.Write("retired_renamed.war", dir.Read("h/retired/" + retired));
  WriteArmy("keyless.war", FixtureArmy("Nobody", {{20, 5, 1}}));
  WriteArmy("two_keys.war", FixtureArmy("Twice", {{20, 5, 9}, {20, 9, 9}}));
  const struct {
    const char* army;
    const char* reason;
  } cases[] = {
      {"member_renamed.war", "is on the hill as"},
      {"retired_renamed.war", "is retired from the hill as"},
      {"keyless.war", "no key piece (kind 9); a hill's challenger needs exactly one"},
      {"two_keys.war", "2 key pieces (kind 9); a hill's challenger needs exactly one"},
  };
  for (const auto& c : cases) {
    const std::string before = HillJson()["members"].dump();
    EXPECT_EQ(Challenge({c.army}), 2) << c.army;
    EXPECT_NE(err.str().find(c.reason), std::string::npos) << c.army << ": " << err.str();
    const JsonValue hill = HillJson();
    EXPECT_EQ(hill["members"].dump(), before) << c.army;
    EXPECT_EQ(hill["history"].back()["army"], c.army);
    EXPECT_NE(hill["history"].back()["refused"].get<std::string>().find(c.reason), std::string::npos) << c.army;
  }
  EXPECT_EQ(Files("h/armies"), 2u);
}

// The hill holds a challenger to the rule of an army that can fight (one key
// piece), not to the designer's codes: any army that fights in a battle
// climbs the hill, as it is ranked by wartool rank.
TEST_F(HillCommandTest, AnArmyOfCodesTheDesignerCannotPlaceChallenges) {
  NewHill(2);
  WriteArmy("odd_codes.war", FixtureArmy("Odd", {{20, 5, 9}, {20, 9, 30}, {19, 5, 2.5f}}));
  EXPECT_EQ(Challenge({"odd_codes.war"}), 0) << err.str();
  EXPECT_EQ(HillJson()["members"][0]["name"], "odd_codes.war");
}

TEST_F(HillCommandTest, TheInboxIsTakenInOrderOfArrivalAndEmptied) {
  NewHill(3);
  ASSERT_EQ(Challenge({"alpha.war"}), 0) << err.str();
  const auto now = fs::file_time_type::clock::now();
  const struct {
    const char* name;
    const char* from;  // nullptr: not an army file
  } drops[] = {{"zulu.war", "bravo.war"}, {"again.war", "alpha.war"}, {"broken.war", nullptr}, {"yankee.war", "charlie.war"}};
  int i = 0;
  for (const auto& d : drops) {
    dir.Write(std::string("h/inbox/") + d.name, d.from ? dir.Read(d.from) : std::string("not an army"));
    fs::last_write_time(dir.path() / "h/inbox" / d.name, now - std::chrono::seconds(100 - i++));
  }
  dir.Write("h/inbox/arriving.war", dir.Read("delta.war").substr(0, 100));  // still being copied
  ASSERT_EQ(Run({"hill", "challenge", "@h", "--inbox"}), 0) << err.str();
  EXPECT_EQ(Files("h/inbox"), 1u) << "a file written a moment ago waits for the next run";
  const JsonValue hill = HillJson();
  ASSERT_EQ(hill["history"].size(), 4u) << "the broken file is no army and never challenges";
  EXPECT_EQ(hill["history"][1]["army"], "zulu.war");
  EXPECT_EQ(hill["history"][2]["army"], "again.war");
  EXPECT_EQ(hill["history"][3]["army"], "yankee.war");
  EXPECT_TRUE(fs::exists(dir.path() / "h/armies/zulu.war"));
  EXPECT_TRUE(fs::exists(dir.path() / "h/armies/yankee.war"));
  EXPECT_NE(dir.Read("h/rejected/again.war.txt").find("alpha.war"), std::string::npos);
  EXPECT_NE(dir.Read("h/rejected/broken.war.txt").find("not an army file"), std::string::npos);
  EXPECT_EQ(dir.Read("h/rejected/broken.war"), "not an army");
}

TEST_F(HillCommandTest, ASecondChallengeRefusesWhileTheHillIsHeld) {
  NewHill(3);
  const auto held = HillFolder(dir.path() / "h").TryLock();
  ASSERT_TRUE(held);
  EXPECT_EQ(Challenge({"alpha.war"}), 3);
  EXPECT_NE(err.str().find("another challenge is at work on this hill"), std::string::npos) << err.str();
  EXPECT_TRUE(HillJson()["history"].empty());
}

TEST_F(HillCommandTest, WithWaitASecondChallengeGoesOnOnceTheHillIsFree) {
  NewHill(3);
  auto held = HillFolder(dir.path() / "h").TryLock();
  ASSERT_TRUE(held);
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::seconds(2));
    held.reset();
  });
  EXPECT_EQ(Run({"hill", "challenge", "@h", "@alpha.war", "--wait"}), 0) << err.str();
  release.join();
  EXPECT_NE(err.str().find("waiting for it to end"), std::string::npos) << err.str();
  EXPECT_EQ(HillJson()["members"].size(), 1u);
}

TEST_F(HillCommandTest, BadHillsAndOptionsAreRefusedNamingTheProblem) {
  NewHill(3);
  fs::create_directory(dir.path() / "broken");
  fs::create_directory(dir.path() / "other");
  dir.Write("broken/hill.json", "{\"format\": \"talvanor hill\", \"version\": 1, \"size\"");
  dir.Write("other/hill.json", "{\"format\": \"something else\"}");
  fs::create_directory(dir.path() / "empty");
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"hill", "show", "@broken"}, "not a hill's file (not JSON, or cut short)"},
      {{"hill", "show", "@other"}, "not a hill's file"},
      {{"hill", "show", "@empty"}, "no hill here"},
      {{"hill", "new", "@h", "--size", "3"}, "holds a hill already"},
      {{"hill", "challenge", "@h"}, "give army files or --inbox"},
      {{"hill", "challenge", "@h", "@missing.war"}, "missing.war: not found (looked at "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.args), 2) << c.message;
    EXPECT_NE(err.str().find(c.message), std::string::npos) << c.message << " -> " << err.str();
  }
}

// A kill between the steps of a challenge leaves files that hill.json does
// not name yet (or names already); the next challenge puts them right.
TEST_F(HillCommandTest, FilesLeftByAKillArePutRightByTheNextChallenge) {
  NewHill(2);
  ASSERT_EQ(Challenge({"alpha.war", "bravo.war", "charlie.war"}), 0) << err.str();
  const JsonValue hill = HillJson();
  const std::string retired = hill["retired"][0]["name"];
  const std::string member = hill["members"][0]["name"];
  const struct {
    const char* what;
    std::function<void()> kill;
  } cases[] = {
      {"challenger written, never recorded", [&] { dir.Write("h/.challenger/stray.war", dir.Read("delta.war")); }},
      {"recorded, not moved into armies/", [&] {
         fs::create_directories(dir.path() / "h/.challenger");
         fs::rename(dir.path() / "h/armies" / member, dir.path() / "h/.challenger" / member);
       }},
      {"recorded, the pushed-off army not yet moved", [&] {
         fs::rename(dir.path() / "h/retired" / retired, dir.path() / "h/armies" / retired);
       }},
      {"a writer's temporary file", [&] { dir.Write("h/armies/.talvanor-AbC123", "half"); }},
  };
  for (const auto& c : cases) {
    c.kill();
    EXPECT_EQ(Challenge({"alpha.war"}), 2) << c.what;  // refused: already on the hill; the tidying is what counts
    std::set<std::string> armies;
    for (const auto& e : fs::directory_iterator(dir.path() / "h/armies")) armies.insert(e.path().filename().string());
    std::set<std::string> expected;
    const JsonValue now = HillJson();
    for (const JsonValue& m : now["members"]) expected.insert(m["name"]);
    EXPECT_EQ(armies, expected) << c.what;
    EXPECT_TRUE(fs::exists(dir.path() / "h/retired" / retired)) << c.what;
    EXPECT_FALSE(fs::exists(dir.path() / "h/.challenger")) << c.what;
  }
}

TEST_F(HillCommandTest, TheSiteFollowsTheHill) {
  NewHill(3);
  EXPECT_TRUE(fs::exists(dir.path() / "h/site/index.html")) << "a new hill has its page at once";
  ASSERT_EQ(Challenge({"alpha.war", "bravo.war", "charlie.war", "delta.war"}), 0) << err.str();
  const JsonValue hill = HillJson();
  size_t pairing_pages = 0;
  for (const auto& e : fs::directory_iterator(dir.path() / "h/site")) {
    pairing_pages += e.path().filename().string().starts_with("pair-");
  }
  EXPECT_EQ(pairing_pages, 3u) << "one page per pair of members; those of the pushed-off army go";
  for (const auto* list : {&hill["members"], &hill["retired"]}) {
    for (const JsonValue& a : *list) {
      const std::string cells = a["cells"];
      EXPECT_TRUE(fs::exists(dir.path() / "h/site" / ("army-" + cells + ".html"))) << a["name"];
      EXPECT_TRUE(fs::exists(dir.path() / "h/site/pictures" / ("army-" + cells + ".png"))) << a["name"];
    }
  }
  // A kill after hill.json but before the pages: the next run rebuilds them.
  fs::remove(dir.path() / "h/site/index.html");
  dir.Write("h/site/.built", "challenges 0 rules 1\n");
  EXPECT_EQ(Challenge({"alpha.war"}), 2);
  EXPECT_TRUE(fs::exists(dir.path() / "h/site/index.html"));
}

// A challenge in shards, merged, completes as the challenge of one machine:
// the same standings, pairings kept, army files and pages; the hill is left
// alone until the merge, and a missing shard is named with its command.
TEST_F(HillCommandTest, AChallengeInShardsMergedCompletesAsOneRun) {
  NewHill(3);
  ASSERT_EQ(Challenge({"alpha.war", "bravo.war", "charlie.war"}), 0) << err.str();
  fs::copy(dir.path() / "h", dir.path() / "g", fs::copy_options::recursive);
  ASSERT_EQ(Challenge({"delta.war"}), 0) << err.str();
  const std::string one_run = out.str();

  const std::string before = dir.Read("g/hill.json");
  // Six new pairings over four shards.
  for (const char* i : {"1", "2", "4"}) {
    ASSERT_EQ(Run({"hill", "challenge", "@g", "@delta.war", "--shard", std::string(i) + "/4", "--part",
                   std::string("@c") + i + ".json"}), 0) << err.str();
  }
  EXPECT_EQ(dir.Read("g/hill.json"), before);
  EXPECT_EQ(Files("g/pairings"), 6u) << "nothing kept before the merge";
  EXPECT_EQ(Run({"merge", "@c1.json", "@c2.json", "@c4.json"}), 2);
  EXPECT_EQ(dir.Read("g/hill.json"), before);
  const auto command = testing::PrintedCommand(err.str(), "wartool hill challenge ");
  ASSERT_FALSE(command.empty()) << err.str();
  ASSERT_EQ(Run(command), 0) << err.str();

  ASSERT_EQ(Run({"merge", "@c4.json", "@c3.json", "@c2.json", "@c1.json", "--verify"}), 0) << err.str();
  EXPECT_EQ(out.str(), one_run);
  EXPECT_EQ(Timeless("g"), Timeless("h"));
  for (const char* folder : {"armies", "retired", "pairings"}) {
    EXPECT_EQ(Contents(std::string("g/") + folder), Contents(std::string("h/") + folder)) << folder;
  }
  std::set<std::string> pages[2];
  for (int i = 0; i < 2; ++i) {
    for (const auto& [name, bytes] : Contents(i == 0 ? "g/site" : "h/site")) pages[i].insert(name);
  }
  EXPECT_EQ(pages[0], pages[1]);
}

// The merge keeps the parts' results as they are and plays none of them
// again, so a part from a machine no one controls is spot-checked first.
TEST_F(HillCommandTest, TheMergeKeepsThePartsResultsAndASpotCheckCatchesAChangedOne) {
  NewHill(3);
  ASSERT_EQ(Challenge({"alpha.war", "bravo.war"}), 0) << err.str();
  fs::copy(dir.path() / "h", dir.path() / "g", fs::copy_options::recursive);
  ASSERT_EQ(Run({"hill", "challenge", "@g", "@charlie.war"}), 0) << err.str();
  ASSERT_EQ(Run({"hill", "challenge", "@h", "@charlie.war", "--shard", "1/1", "--part", "@c1.json"}), 0) << err.str();
  WriteChangedPart("c1.json", 0, "changed.json");

  const std::string before = dir.Read("h/hill.json");
  ExpectRefused({"merge", "@changed.json", "--verify", "4"}, "changed.json: spot check failed", "--verify", {});
  EXPECT_EQ(dir.Read("h/hill.json"), before);
  ASSERT_EQ(Run({"merge", "@changed.json"}), 0) << err.str();
  EXPECT_NE(Timeless("h")["members"], Timeless("g")["members"]) << "the changed result is kept, not played again";
}

// Shards and merges that cannot complete a challenge as one machine would:
// refused, one line naming the problem, the hill as it was.
TEST_F(HillCommandTest, ShardsThatCannotCompleteAChallengeAreRefused) {
  NewHill(3);
  ASSERT_EQ(Challenge({"alpha.war", "bravo.war"}), 0) << err.str();
  for (const char* i : {"1", "2"}) {
    ASSERT_EQ(Run({"hill", "challenge", "@h", "@charlie.war", "--shard", std::string(i) + "/2", "--part",
                   std::string("@c") + i + ".json"}), 0) << err.str();
  }
  ASSERT_EQ(Run({"rank", "@alpha.war", "@bravo.war", "--sample", "24", "--shard", "1/1", "--part", "@r1.json"}), 0);
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"hill", "challenge", "@h", "@charlie.war", "@delta.war", "--shard", "1/2", "--part", "@x.json"},
       "a sharded challenge takes one army file"},
      {{"hill", "challenge", "@h", "--inbox", "--shard", "1/2", "--part", "@x.json"},
       "a sharded challenge takes one army file"},
      {{"hill", "challenge", "@h", "@charlie.war", "--shard", "1/2"}, "--shard needs --part"},
      {{"hill", "challenge", "@h", "@charlie.war", "--shard", "3/2", "--part", "@x.json"}, "--shard: expected I/N"},
      {{"hill", "challenge", "@h", "@alpha.war", "--shard", "1/2", "--part", "@x.json"},
       "alpha.war: refused: the same army (the same cells) is on the hill"},
      {{"merge", "@c1.json", "@c2.json", "--json", "@x.json"}, "the merge completes it in the hill's folder"},
      {{"merge", "@c1.json", "@r1.json"}, "r1.json: part of a ranking, not of the hill challenge of"},
      {{"merge", "@r1.json", "@c1.json"}, "c1.json: part of a hill challenge, not of the ranking of"},
  };
  const std::string before = dir.Read("h/hill.json");
  for (const auto& c : cases) {
    ExpectRefused(c.args, c.message, c.message, {"x.json"});
    EXPECT_EQ(dir.Read("h/hill.json"), before) << c.message;
  }
  // Another challenge between the shards and their merge: the parts no
  // longer fit the hill.
  ASSERT_EQ(Challenge({"delta.war"}), 0) << err.str();
  const std::string after = dir.Read("h/hill.json");
  ExpectRefused({"merge", "@c1.json", "@c2.json"}, "are no longer what the shards played", "changed hill", {});
  EXPECT_EQ(dir.Read("h/hill.json"), after);
}

// A pipe where a page of the site stands is neither waited on nor read, nor
// written over: the run names it, and once it is gone the site is built again.
TEST_F(HillCommandTest, APipeInTheSiteIsNamedWithoutWaiting) {
  NewHill(3);
  ASSERT_EQ(Challenge({"alpha.war", "bravo.war"}), 0) << err.str();
  fs::remove(dir.path() / "h/site/index.html");
  ASSERT_EQ(::mkfifo((dir.path() / "h/site/index.html").c_str(), 0600), 0);
  EXPECT_EQ(Challenge({"charlie.war"}), 1);
  EXPECT_NE(err.str().find("h/site/index.html: is a pipe, not written over; remove it"), std::string::npos)
      << err.str();
  EXPECT_EQ(HillJson()["history"].size(), 3u) << "the challenge is recorded before its pages";
  fs::remove(dir.path() / "h/site/index.html");
  EXPECT_EQ(Challenge({"alpha.war"}), 2) << err.str();  // refused: already on the hill; the rebuilt site counts
  EXPECT_NE(dir.Read("h/site/index.html").find("charlie.war"), std::string::npos);
}

}  // namespace
}  // namespace talvanor::wartool
