// The rules library builds from its own folder and the standard library:
// every battle tool may link it without the screen, files, keys or SDL.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace talvanor {
namespace {

TEST(RulesLibraryTest, IncludesOnlyItsOwnFolderAndTheStandardLibrary) {
  const std::filesystem::path folder = std::filesystem::path(TALVANOR_SOURCE_DIR) / "battle" / "rules";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    ++files;
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      if (!line.starts_with("#include")) continue;
      const bool standard = line.find('<') != std::string::npos;
      const bool own = line.find("\"battle/rules/") != std::string::npos;
      EXPECT_TRUE(standard || own) << entry.path().filename().string() << ":" << number << ": " << line;
    }
  }
  EXPECT_GT(files, 5);
  std::ifstream cmake(folder / "CMakeLists.txt");
  const std::string build((std::istreambuf_iterator<char>(cmake)), std::istreambuf_iterator<char>());
  EXPECT_EQ(build.find("target_link_libraries"), std::string::npos) << "the rules link nothing of the project";
}

}  // namespace
}  // namespace talvanor
