/*
 * Checks the include-layer checker against the project's own table in layers.txt. The real source
 * tree must pass. Scratch trees with planted includes must give exactly the expected violations,
 * each with its file, line and rule text. Table parsing is tested on its own: a malformed or
 * undefined entry throws std::invalid_argument whose message names the line. Each test reads the
 * table afresh through ProjectRules, writes files with Write and compares violations through
 * Listed, so a failure prints every message.
 */
#include "tools/layer_check/layer_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/test_support.h"

namespace talvanor::layers {
namespace {

namespace fs = std::filesystem;

// Taken from the TALVANOR_SOURCE_DIR macro, so the tree test and ProjectRules read the checked-in
// tree, not a scratch folder.
const fs::path kSourceRoot = TALVANOR_SOURCE_DIR;

// Parsed anew at each call; the tests call it once per CheckLayers run rather than sharing one
// table.
LayerTable ProjectRules() {
  std::ifstream in(kSourceRoot / "tools/layer_check/layers.txt");
  return ReadLayerTable(in);
}

void Write(const fs::path& path, const std::string& text) {
  // Creates the missing parent folders, so a nested path such as battle/rules/field.cpp can be
  // written into an empty scratch folder.
  fs::create_directories(path.parent_path());
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // CheckLayers reads it.
  std::ofstream(path) << text;
}

// One Describe line per violation; no violations give the empty string, so EXPECT_EQ against ""
// prints every message when it fails.
std::string Listed(const std::vector<LayerViolation>& violations) {
  std::string text;
  for (const auto& violation : violations) text += Describe(violation) + "\n";
  return text;
}

// Compares the listed text rather than a count, so a failure shows each broken rule in the tree.
TEST(LayerCheckTest, TheSourceTreeKeepsItsLayers) { EXPECT_EQ(Listed(CheckLayers(kSourceRoot, ProjectRules())), ""); }

// A wrong include planted in each folder of the table (a test folder from
// every layer, SDL outside its back-end) is caught with the rule it broke.
TEST(LayerCheckTest, APlantedWrongIncludeFailsInEveryFolder) {
  testing::ScratchDir dir;
  int planted = 0;
  // Plants one file per row of the table into the same scratch folder, checking the tree after
  // each plant.
  for (const LayerRule& rule : ProjectRules().rules) {
    // A row whose allowed list holds "*" may include anything, so no planted include could break
    // it.
    if (std::find(rule.allowed.begin(), rule.allowed.end(), "*") != rule.allowed.end()) continue;
    const std::string file = rule.folder + "/planted.cpp";
    Write(dir.path() / file,
          "#include <vector>\n#include \"" + rule.folder + "/own.h\"\n#include \"tests/support/test_support.h\"\n");
    // CheckLayers scans the whole scratch tree, which is why the planted file is removed below; a
    // leftover would add a second violation to the next row.
    const auto violations = CheckLayers(dir.path(), ProjectRules());
    ASSERT_EQ(violations.size(), 1u) << Listed(violations);
    EXPECT_EQ(violations[0].file, file);
    EXPECT_EQ(violations[0].line, 3);
    // The rule text names the folder, e.g. "battle/rules/ may include".
    EXPECT_NE(Describe(violations[0]).find(rule.folder + "/ may include"), std::string::npos)
        << Describe(violations[0]);
    fs::remove(dir.path() / file);
    ++planted;
  }
  // Guards against a table whose rows have mostly become "*": then too few folders would be tried
  // for this test to mean anything.
  EXPECT_GE(planted, 10);
}

TEST(LayerCheckTest, SdlOnlyInItsBackEnd) {
  testing::ScratchDir dir;
  // Both SDL spellings are used: in platform/sdl/ they pass, and the one in platform/screen.cpp is
  // the single violation.
  Write(dir.path() / "platform/sdl/window.cpp", "#include <SDL.h>\n#include \"platform/screen.h\"\n");
  Write(dir.path() / "platform/screen.cpp", "#include <SDL2/SDL.h>\n");
  const auto violations = CheckLayers(dir.path(), ProjectRules());
  ASSERT_EQ(violations.size(), 1u) << Listed(violations);
  EXPECT_EQ(violations[0].file, "platform/screen.cpp");
}

TEST(LayerCheckTest, AFolderWithoutARuleIsNamed) {
  testing::ScratchDir dir;
  // newtool/ has no row in the table, so even a file with no includes is a violation.
  Write(dir.path() / "newtool/main.cpp", "int main() {}\n");
  const auto violations = CheckLayers(dir.path(), ProjectRules());
  ASSERT_EQ(violations.size(), 1u);
  EXPECT_EQ(Describe(violations[0]), "newtool/main.cpp: the folder newtool/ has no layer rule");
}

TEST(LayerCheckTest, ALineThatIsNoRuleIsRefused) {
  // The second line has no colon, so it is not a rule, and the whole table is refused.
  std::istringstream table("platform:\nscreenkit platform\n");
  EXPECT_THROW(ReadLayerTable(table), std::invalid_argument);
}

// An include planted in a folder that breaks that folder's own row of the
// project's table: a library it may not use, a layer of its own below it, a
// project file or a library spelled another way. The message names the rule.
TEST(LayerCheckTest, APlantedIncludeNamesTheRuleOfItsFolder) {
  // Each case has one file and one include; rule is the exact text expected in
  // LayerViolation::rule.
  struct Case {
    std::string file;
    std::string include;  // as written, with its quotes or brackets
    std::string rule;
  };
  const std::vector<Case> cases = {
      {"battle/rules/field.cpp", "<unistd.h>", "that is a header of <posix>, and battle/rules/ may use <std>"},
      {"battle/rules/field.h", "<sys/stat.h>", "that is a header of <posix>, and battle/rules/ may use <std>"},
      {"battle/rules/field.cpp", "<png.h>", "that is a header of <libpng>, and battle/rules/ may use <std>"},
      {"battle/rules/field.cpp", "<CLI/CLI.hpp>", "that is a header of <CLI11>, and battle/rules/ may use <std>"},
      {"battle/rules/field.cpp", "<nlohmann/json.hpp>",
       "that is a header of <nlohmann-json>, and battle/rules/ may use <std>"},
      {"battle/rules/field.cpp", "\"png.h\"", "that is a header of <libpng>, and battle/rules/ may use <std>"},
      {"battle/rules/field.cpp", "<platform/screen.h>", "battle/rules/ may include only its own folder"},
      {"platform/screen.cpp", "\"platform/sdl/sdl_parts.h\"",
       "platform/sdl/ is a layer of its own, and platform/ may include only its own folder"},
      {"platform/screen.cpp", "\"platform/../platform/sdl/sdl_parts.h\"",
       "platform/sdl/ is a layer of its own, and platform/ may include only its own folder"},
      {"platform/png_writer.cpp", "<gif_lib.h>",
       "that is a header of <giflib>, and platform/ may use <std> <posix> <libpng> <zlib> <nettle>"},
      {"screenkit/pictures.cpp", "\"platform/sdl/sdl_parts.h\"",
       "platform/sdl/ is a layer of its own, and screenkit/ may include platform and its own folder"},
      {"screenkit/pictures.cpp", "<png.h>", "that is a header of <libpng>, and screenkit/ may use <std> <posix>"},
      {"battle/view/field_view.cpp", "\"battle/scoring/scoring.h\"",
       "battle/scoring/ is a layer of its own, and battle/ may include platform screenkit battle/rules and its own "
       "folder"},
      {"designer/coach.cpp", "<gtest/gtest.h>",
       "that is a header of <GoogleTest>, and designer/ may use <std> <posix>"},
      {"wartool/replay/battle_gif.cpp", "<SDL.h>",
       "that is a header of <SDL2>, and wartool/ may use <std> <posix> <CLI11> <nlohmann-json> <giflib>"},
      {"tools/grfgen/grfgen.cpp", "<benchmark/benchmark.h>",
       "that is a header of <benchmark>, and tools/ may use <std> <posix>"},
      {"tests/platform/screen_test.cpp", "<curl/curl.h>", "that is a header of no library in the layer table"},
  };
  // A fresh ScratchDir per case, so exactly one planted file is checked each time.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " including " + c.include);
    testing::ScratchDir dir;
    Write(dir.path() / c.file, "#include <cstdint>\n#include " + c.include + "\n");
    const auto violations = CheckLayers(dir.path(), ProjectRules());
    ASSERT_EQ(violations.size(), 1u) << Listed(violations);
    EXPECT_EQ(violations[0].file, c.file);
    EXPECT_EQ(violations[0].line, 2);
    EXPECT_EQ(violations[0].rule, c.rule);
  }
}

// The other side of the faults above: what the project's table allows passes,
// also in spellings the tree does not use yet.
TEST(LayerCheckTest, AnIncludeTheTableAllowsPasses) {
  // Pairs of includer path and include as written; each must give no violation in a tree holding
  // just that file.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"battle/rules/field.cpp", "<cstdint>"},
      {"battle/rules/field.cpp", "<stdint.h>"},
      {"battle/rules/field.cpp", "\"battle/rules/engine.h\""},
      {"battle/view/field_view.cpp", "\"battle/rules/engine.h\""},
      {"battle/view/field_view.cpp", "\"battle/armies/army_file.h\""},
      {"designer/coach.cpp", "\"battle/armies/army_file.h\""},
      {"designer/coach.cpp", "\"battle/scoring/scoring.h\""},
      {"platform/sdl/sdl_backend.cpp", "<SDL2/SDL_audio.h>"},
      {"platform/sdl/sdl_backend.cpp", "\"platform/sdl/sdl_parts.h\""},
      {"platform/backend_module.cpp", "<nettle/sha2.h>"},
      {"platform/backend_module.cpp", "<dlfcn.h>"},
      {"wartool/wartool.cpp", "<CLI/CLI.hpp>"},
      {"tests/battle/army_file_test.cpp", "<gmock/gmock.h>"},
      {"bench/battle_bench.cpp", "<benchmark/benchmark.h>"},
  };
  for (const auto& [file, include] : cases) {
    SCOPED_TRACE(file + " including " + include);
    testing::ScratchDir dir;
    Write(dir.path() / file, "#include " + include + "\n");
    EXPECT_EQ(Listed(CheckLayers(dir.path(), ProjectRules())), "");
  }
}

// A quoted name without a folder is a file beside the includer only when
// there is one; otherwise it is a library's header like any other.
TEST(LayerCheckTest, AQuotedNameIsOnlyOwnWhenTheFileIsBesideIt) {
  testing::ScratchDir dir;
  Write(dir.path() / "battle/rules/field.h", "");
  // field.h exists beside field.cpp, so "field.h" counts as the folder's own file; no zlib.h is
  // there, so "zlib.h" is taken as a header of <zlib>, which battle/rules/ may not use.
  Write(dir.path() / "battle/rules/field.cpp", "#include \"field.h\"\n#include \"zlib.h\"\n");
  const auto violations = CheckLayers(dir.path(), ProjectRules());
  ASSERT_EQ(violations.size(), 1u) << Listed(violations);
  EXPECT_EQ(
      Describe(violations[0]),
      "battle/rules/field.cpp:2: includes zlib.h, but that is a header of <zlib>, and battle/rules/ may use <std>");
}

// A table that would check less than it seems to is refused, naming its line.
TEST(LayerCheckTest, ATableWithAnUndefinedEntryIsRefused) {
  // Each table text is paired with the exact message it must be refused with: an undefined
  // library, a minus entry for an undefined library, a minus entry that the * row never gave, a
  // second row for a folder, and a library with no header pattern.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"<SDL2>: SDL*\nplatform/sdl: <SDL>\n", "line 2: <SDL> is no library of the table"},
      {"*: <std>\n<std>: vector\nbattle/rules: -<posix>\n", "line 3: <posix> is no library of the table"},
      {"*: <std>\n<std>: vector\n<posix>: unistd.h\nbattle/rules: -<posix>\n",
       "line 4: -<posix> takes back what the row * does not give"},
      {"platform:\nscreenkit: platform\nplatform: screenkit\n", "line 3: a second row for platform/"},
      {"<png>:\n", "line 1: <png> names no header"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    std::istringstream table(text);
    try {
      ReadLayerTable(table);
      // Reached only when the table was accepted; an exception of another type escapes and fails
      // the test on its own.
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& error) {
      EXPECT_EQ(error.what(), message);
    }
  }
}

}  // namespace
}  // namespace talvanor::layers
