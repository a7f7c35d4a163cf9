// The hill's record and its kept pairings: read back as written, damaged
// files refused or played again, results found only for the rules and start
// states that made them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "battle/rules/battle.h"
#include "tests/support/test_support.h"
#include "wartool/armies/army_inputs.h"
#include "wartool/hill/hill_state.h"
#include "wartool/hill/pairing_store.h"

namespace talvanor::wartool {
namespace {

// Builds a hill with two members, one retired army and two challenges, the second a refused copy
// of the first, so the written record carries each of these kinds of entry.
HillState SmallHill() {
  HillState hill;
  hill.size = 3;
  hill.states = 64;
  hill.rules_version = kRulesVersion;
  hill.members.push_back({"alpha.war", "Ann", 0x1234abcd5678ef90, 2, 1, 0, 1, 1.25, 0.6, 0.05, 0.35, 1540});
  // The mixed-case name Bravo.WAR is what FreeName is later checked against with bravo.war.
  hill.members.push_back({"Bravo.WAR", "", 42, 0, 3, 0, 2, 0.75, 0.3, 0.15, 0.55, 1460});
  hill.retired.push_back({"old.war", "Old", 7, 1, 1, 3, 3, 0.1, 0.05, 0, 0.95, 1200});
  HillChallenge c;
  c.number = 3;
  c.army = "Bravo.WAR";
  c.cells = 42;
  c.time = "2026-12-13T12:00:00Z";
  c.place = 2;
  c.pushed_off = {"old.war"};
  c.standings = {{0x1234abcd5678ef90, 1, 1.25}, {42, 2, 0.75}};
  hill.history.push_back(c);
  // The refused copy keeps the first challenge's army and standings, but has place 0, a refusal
  // text and no army pushed off.
  HillChallenge refused = c;
  refused.number = 4;
  refused.place = 0;
  refused.refused = "the army has no key piece";
  refused.pushed_off.clear();
  hill.history.push_back(refused);
  return hill;
}

TEST(HillStateTest, ReadsBackWhatItWrites) {
  const HillState hill = SmallHill();
  const std::string text = HillJson(hill);
  // Compares text, not structures: writing the parsed record again must give the same bytes, so a
  // field lost or reformatted on the way fails here.
  EXPECT_EQ(HillJson(ParseHill(text, "hill.json")), text);
}

TEST(HillStateTest, DamagedRecordsAreRefusedNamingTheFile) {
  const std::string good = HillJson(SmallHill());
  // Each edit replaces exactly the length of the text it finds (12, 9, 19 and 16 characters), so
  // only one value changes; the first case cuts the text in half, leaving the JSON unfinished.
  const struct {
    std::string text;
    const char* message;
  } cases[] = {
      {good.substr(0, good.size() / 2), "not JSON, or cut short"},
      {"[]", "not a hill's file"},
      {std::string(good).replace(good.find("\"version\": 1"), 12, "\"version\": 9"), "another version of wartool"},
      {std::string(good).replace(good.find("\"size\": 3"), 9, "\"size\": 1"), "at least two armies"},
      {std::string(good).replace(good.find("\"name\": \"alpha.war\""), 19, "\"name\": \"../x.war\""), "bad army file name"},
      {std::string(good).replace(good.find("1234abcd5678ef90"), 16, "1234abcd"), "not a hill's file"},
  };
  for (const auto& c : cases) {
    try {
      // The path passed here, not the one used when writing, is the prefix each refusal must start
      // with.
      ParseHill(c.text, "dir/hill.json");
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const InputError& e) {
      const std::string what = e.what();
      EXPECT_TRUE(what.starts_with("dir/hill.json: ")) << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
  }
}

TEST(HillStateTest, FreeNamesNeverClashWithMembersOrRetiredArmies) {
  const HillState hill = SmallHill();
  const struct {
    const char* wanted;
    const char* given;
  } cases[] = {
      {"new.war", "new.war"},
      {"alpha.war", "alpha-2.war"},
      {"ALPHA.war", "ALPHA-2.war"},  // names are compared without regard to case
      {"bravo.war", "bravo-2.war"},
      {"old.war", "old-2.war"},
  };
  // A free name is given unchanged; a taken one, matched without regard to case against members
  // and retired armies, gets -2 before the extension and keeps the spelling asked for.
  for (const auto& c : cases) EXPECT_EQ(hill.FreeName(c.wanted), c.given) << c.wanted;
  HillState crowded = hill;
  HillArmy taken;
  taken.name = "alpha-2.war";
  crowded.members.push_back(taken);
  // With alpha-2.war taken as well, the number moves on to 3.
  EXPECT_EQ(crowded.FreeName("alpha.war"), "alpha-3.war");
}

TEST(PairingStoreTest, ResultsAreFoundOnlyForTheirArmiesRulesAndStates) {
  talvanor::testing::ScratchDir dir;
  PairingResult result;
  // The weights 100 and 120 add up to the 220 checked below, and the south ending's entry holds 5,
  // the first value given with it.
  result.Add(5, 100, {Ending::kSouth, 12, 0, 0});
  result.Add(9, 120, {Ending::kDraw, 150, 0, 0});
  const PairingStore store(dir.path(), kRulesVersion, 2);
  store.Keep(1, 2, result);
  const auto found = store.Find(1, 2);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->weight, 220u);
  EXPECT_EQ((*found)[Ending::kSouth].first, 5);
  // Find gives an empty answer, not an error, when the sides are swapped or when the rules version
  // or the third constructor argument, which the last check calls the start states, differs from
  // the store that kept it.
  EXPECT_FALSE(store.Find(2, 1)) << "the sides are part of the key";
  EXPECT_FALSE(PairingStore(dir.path(), kRulesVersion + 1, 2).Find(1, 2)) << "another version of the rules";
  EXPECT_FALSE(PairingStore(dir.path(), kRulesVersion, 4).Find(1, 2)) << "other start states";
}

TEST(PairingStoreTest, ADamagedResultIsPlayedAgain) {
  talvanor::testing::ScratchDir dir;
  PairingResult result;
  result.Add(5, 100, {Ending::kSouth, 12, 0, 0});
  const PairingStore store(dir.path(), kRulesVersion, 1);
  store.Keep(1, 2, result);
  // Where the store keeps the result is not known here, so every file under the folder is cut to
  // unfinished JSON.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
    if (entry.is_regular_file()) dir.Write(std::filesystem::relative(entry.path(), dir.path()).string(), "{\"states\": 1");
  }
  EXPECT_FALSE(store.Find(1, 2));
}

// Whatever stands where a result is kept (a pipe, a folder, a huge file) is
// not waited on nor read whole: it counts as no result. The result played
// again takes the place of a file; a pipe or a folder is named, not replaced.
TEST(PairingStoreTest, AResultThatIsNoPlainFileIsPlayedAgainWithoutWaiting) {
  struct Case {
    const char* made;
    const char* not_replaced;  // what the refusal says; nullptr when the result is replaced
  };
  for (const Case c : {Case{"pipe", "is a pipe, not written over"}, Case{"folder", "is a folder, not written over"},
                       Case{"huge", nullptr}}) {
    SCOPED_TRACE(c.made);
    talvanor::testing::ScratchDir dir;
    PairingResult result;
    result.Add(5, 100, {Ending::kSouth, 12, 0, 0});
    const PairingStore store(dir.path(), kRulesVersion, 1);
    store.Keep(1, 2, result);
    std::filesystem::path kept;
    // Keeping one result and walking the folder finds its file; that path is then taken by a pipe,
    // a folder or a sparse file.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
      if (entry.is_regular_file()) kept = entry.path();
    }
    std::filesystem::remove(kept);
    const std::string made = c.made;
    if (made == "pipe") {
      ASSERT_EQ(::mkfifo(kept.c_str(), 0600), 0);
    } else if (made == "folder") {
      std::filesystem::create_directory(kept);
    } else {
      // A sparse file of 1 << 30 bytes, 1073741824, beginning with { takes almost no disk but
      // would cost a gigabyte to read whole.
      dir.WriteSparse(std::filesystem::relative(kept, dir.path()).string(), "{", int64_t{1} << 30);
    }

    const int64_t read_before = talvanor::testing::BytesReadSoFar();
    EXPECT_FALSE(store.Find(1, 2));
    // Fewer than 4096 bytes read shows that Find did not read the huge file through.
    EXPECT_LT(talvanor::testing::BytesReadSoFar() - read_before, 4096);
    // Only the huge file is written over: the new result takes its place and is found again.
    if (!c.not_replaced) {
      store.Keep(1, 2, result);
      EXPECT_TRUE(store.Find(1, 2));
      continue;
    }
    try {
      store.Keep(1, 2, result);
      ADD_FAILURE() << "replaced";
    } catch (const OutputError& error) {
      EXPECT_EQ(std::string(error.what()), kept.string() + ": " + c.not_replaced + "; remove it");
    }
  }
}

}  // namespace
}  // namespace talvanor::wartool
