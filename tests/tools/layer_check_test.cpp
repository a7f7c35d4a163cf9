#include "tools/layer_check/layer_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/test_support.h"

namespace talvanor::layers {
namespace {

namespace fs = std::filesystem;

const fs::path kSourceRoot = TALVANOR_SOURCE_DIR;

std::vector<LayerRule> ProjectRules() {
  std::ifstream in(kSourceRoot / "tools/layer_check/layers.txt");
  return ReadLayerRules(in);
}

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

std::string Listed(const std::vector<LayerViolation>& violations) {
  std::string text;
  for (const auto& violation : violations) text += Describe(violation) + "\n";
  return text;
}

TEST(LayerCheckTest, TheSourceTreeKeepsItsLayers) { EXPECT_EQ(Listed(CheckLayers(kSourceRoot, ProjectRules())), ""); }

// A wrong include planted in each folder of the table (a test folder from
// every layer, SDL outside its back-end) is caught with the rule it broke.
TEST(LayerCheckTest, APlantedWrongIncludeFailsInEveryFolder) {
  testing::ScratchDir dir;
  int planted = 0;
  for (const LayerRule& rule : ProjectRules()) {
    if (rule.allowed == std::vector<std::string>{"*"}) continue;
    const std::string file = rule.folder + "/planted.cpp";
    Write(dir.path() / file,
          "#include <vector>\n#include \"" + rule.folder + "/own.h\"\n#include \"tests/support/test_support.h\"\n");
    const auto violations = CheckLayers(dir.path(), ProjectRules());
    ASSERT_EQ(violations.size(), 1u) << Listed(violations);
    EXPECT_EQ(violations[0].file, file);
    EXPECT_EQ(violations[0].line, 3);
    EXPECT_NE(Describe(violations[0]).find(rule.folder + "/ may include"), std::string::npos)
        << Describe(violations[0]);
    fs::remove(dir.path() / file);
    ++planted;
  }
  EXPECT_GE(planted, 10);
}

TEST(LayerCheckTest, SdlOnlyInItsBackEnd) {
  testing::ScratchDir dir;
  Write(dir.path() / "platform/sdl/window.cpp", "#include <SDL.h>\n#include \"platform/screen.h\"\n");
  Write(dir.path() / "platform/screen.cpp", "#include <SDL2/SDL.h>\n");
  const auto violations = CheckLayers(dir.path(), ProjectRules());
  ASSERT_EQ(violations.size(), 1u) << Listed(violations);
  EXPECT_EQ(violations[0].file, "platform/screen.cpp");
}

TEST(LayerCheckTest, AFolderWithoutARuleIsNamed) {
  testing::ScratchDir dir;
  Write(dir.path() / "newtool/main.cpp", "int main() {}\n");
  const auto violations = CheckLayers(dir.path(), ProjectRules());
  ASSERT_EQ(violations.size(), 1u);
  EXPECT_EQ(Describe(violations[0]), "newtool/main.cpp: the folder newtool/ has no layer rule");
}

TEST(LayerCheckTest, ALineThatIsNoRuleIsRefused) {
  std::istringstream table("platform:\nscreenkit platform\n");
  EXPECT_THROW(ReadLayerRules(table), std::invalid_argument);
}

}  // namespace
}  // namespace talvanor::layers
