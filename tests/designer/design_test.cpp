#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/rules/army_file.h"
#include "platform/ascii.h"
#include "tests/support/test_support.h"
#include "tests/support/press_keys.h"
#include "designer/designer.h"
#include "tests/designer/designer_keys.h"

namespace talvanor {
namespace {

using testing::PressKeys;
using testing::ScratchDir;

float FloatAt(const std::string& bytes, size_t offset) {
  float value = 0;
  std::memcpy(&value, bytes.data() + offset, 4);
  return value;
}

void PutFloat(std::string& bytes, size_t offset, float value) { std::memcpy(bytes.data() + offset, &value, 4); }

// Keys that pick kind `kind` in the palette, starting from kind 1.
std::string ChooseKind(int kind) {
  std::string keys;
  for (int k = 1; k < kind; ++k) keys += " <pgdn>";
  return keys;
}

class DesignerTest : public ::testing::Test {
 protected:
  DesignerTest() : machine_(Machine::ForTest(dir_.path())) {}

  // A designer on the scratch directory; it lists the army files present now.
  Designer& Start() {
    designer_ = std::make_unique<Designer>(*machine_, nullptr);
    return *designer_;
  }
  void Keys(std::string_view script) { testing::TypeKeys(*machine_, *designer_, script); }
  const ArmyEditor& Editor() {
    if (designer_->editor() == nullptr) throw std::runtime_error("the designer shows no army");
    return *designer_->editor();
  }
  std::vector<std::string> DirectoryNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  ScratchDir dir_;
  std::unique_ptr<Machine> machine_;
  std::unique_ptr<Designer> designer_;
};

// An army file with its record and a recognisable pattern in every byte the
// battle program does not read, longer than the fields need.
std::string ExistingArmy() {
  std::string bytes(14300, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + 3);
  for (int k = 0; k < kArmyCells; ++k) PutFloat(bytes, kCellStride * k, 0);
  PutFloat(bytes, 0, 9);
  std::memcpy(bytes.data() + kAuthorOffset, "Old Author           ", kAuthorLength);
  PutFloat(bytes, kWinsOffset, 3);
  PutFloat(bytes, kLossesOffset, 2);
  return bytes;
}

TEST_F(DesignerTest, EditsTheHalfField) {
  Start();
  // A new army; kind 3 at row 1, columns 2 and then erased; row 2 filled.
  Keys("<enter>" + ChooseKind(3) + " <right> <space> <down> f <up> <del>");
  EXPECT_EQ(Editor().army().cell(1, 2), 0);
  for (int column = 1; column <= kArmyColumns; ++column) EXPECT_EQ(Editor().army().cell(2, column), 3);

  // Row 2 cleared, a kind 4 at row 3 column 1 mirrored to column 40.
  Keys("<down> c <down> <home> <pgdn> <space> m");
  for (int column = 1; column <= kArmyColumns; ++column) EXPECT_EQ(Editor().army().cell(2, column), 0);
  EXPECT_EQ(Editor().army().cell(3, 1), 0);
  EXPECT_EQ(Editor().army().cell(3, 40), 4);
  EXPECT_TRUE(Editor().changed());
}

TEST_F(DesignerTest, CursorAndPaletteStayInRange) {
  Start();
  Keys("<enter> <up> <left> <pgup>");
  EXPECT_EQ(Editor().row(), 1);
  EXPECT_EQ(Editor().column(), 1);
  EXPECT_EQ(Editor().kind(), 18);  // the palette wraps round
  std::string far;
  for (int i = 0; i < 45; ++i) far += " <down> <right>";
  Keys(far + " <pgdn>");
  EXPECT_EQ(Editor().row(), kArmyRows);
  EXPECT_EQ(Editor().column(), kArmyColumns);
  EXPECT_EQ(Editor().kind(), 1);
}

TEST_F(DesignerTest, SavesANewArmyInTheArmyFileLayout) {
  Start();
  Keys("<enter>" + ChooseKind(9) + " <space> <end> <down> <down>" + ChooseKind(18 - 9 + 1) +
       " <space> a Ada <enter> s alpha <enter>");
  EXPECT_EQ(Editor().message(), "SAVED ALPHA.WAR");
  EXPECT_FALSE(Editor().changed());

  const std::string bytes = dir_.Read("alpha.war");
  ASSERT_EQ(bytes.size(), static_cast<size_t>(kArmyFileLength));
  for (int k = 0; k < kArmyCells; ++k) {
    const float expected = k == 0 ? 9 : (k == ArmyCellIndex(3, 40) ? 18 : 0);
    EXPECT_EQ(FloatAt(bytes, kCellStride * k), expected) << "army cell " << k;
  }
  EXPECT_EQ(bytes.substr(kAuthorOffset, kAuthorLength), "Ada                  ");
  EXPECT_EQ(FloatAt(bytes, kWinsOffset), 0);  // a new army starts with no record
  EXPECT_EQ(FloatAt(bytes, kLossesOffset), 0);

  // Saved, so Esc leaves at once; Esc on the list starts the battle program.
  PressKeys(*machine_, "<esc> <esc>");
  try {
    designer_->Run();
    FAIL() << "the designer returned";
  } catch (const ProgramReplaced& replaced) {
    EXPECT_EQ(replaced.name, "vostrel");
  }
  EXPECT_EQ(designer_->editor(), nullptr);
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"alpha.war"});  // no temporary file left
}

TEST_F(DesignerTest, ResavingKeepsTheRecordAndDesignerBytes) {
  const std::string old_bytes = ExistingArmy();
  dir_.Write("BRAVO.WAR", old_bytes);
  Start();
  Keys("<down> <enter>");
  ASSERT_EQ(Editor().file_name(), "BRAVO.WAR");
  EXPECT_EQ(Editor().army().cell(1, 1), 9);
  EXPECT_EQ(Editor().army().wins, 3);

  Keys(ChooseKind(5) + " <right> <space> s <enter>");  // the name offered is the army's own
  EXPECT_EQ(Editor().message(), "SAVED BRAVO.WAR");

  std::string expected = old_bytes;
  PutFloat(expected, kCellStride * ArmyCellIndex(1, 2), 5);
  EXPECT_EQ(dir_.Read("BRAVO.WAR"), expected);
}

// An army file that is something else by the time it is opened (the list
// holds only plain files), or far larger than an army file: the designer
// names it and what it is, opens no army, waits on nothing, reads no more
// than an army file holds and leaves the thing as it was.
TEST_F(DesignerTest, AnArmyThatCannotBeReadIsNamedAndLeftAlone) {
  namespace fs = std::filesystem;
  const fs::path x = dir_.path() / "x.war";
  for (const testing::HostileFile& h : testing::HostileFiles("an army file")) {
    SCOPED_TRACE(h.shown);
    dir_.Write("x.war", ExistingArmy());
    Start();
    fs::remove(x);
    h.make(x);
    const fs::file_type made = fs::symlink_status(x).type();
    const int64_t read_before = testing::BytesReadSoFar();
    {
      const testing::Deadline deadline(30, "the designer opening an army that is " + h.shown);
      Keys("<down> <enter>");
    }
    EXPECT_LT(testing::BytesReadSoFar() - read_before, 2 * kMaxArmyFileBytes);
    EXPECT_EQ(designer_->editor(), nullptr);
    EXPECT_TRUE(designer_->list().message().starts_with("CANNOT READ X.WAR - " + AsciiUpper(h.problem)))
        << designer_->list().message();
    EXPECT_EQ(fs::symlink_status(x).type(), made) << "x.war was changed";
    if (h.plain) {
      EXPECT_EQ(fs::file_size(x), uintmax_t{1} << 30);
    }
    fs::remove_all(x);
  }
}

struct KeyPieceCase {
  const char* name;
  int key_pieces;
  const char* message;
};

class KeyPieceWarningTest : public DesignerTest, public ::testing::WithParamInterface<KeyPieceCase> {};

TEST_P(KeyPieceWarningTest, WarnsButSaves) {
  Start();
  std::string keys = "<enter>" + ChooseKind(9);
  for (int i = 0; i < GetParam().key_pieces; ++i) keys += " <space> <right>";
  Keys(keys + " s army <enter>");
  EXPECT_EQ(Editor().message(), GetParam().message);
  EXPECT_EQ(Editor().message_is_warning(), GetParam().key_pieces != 1);
  EXPECT_EQ(dir_.Read("army.war").size(), static_cast<size_t>(kArmyFileLength));
}

INSTANTIATE_TEST_SUITE_P(Designer, KeyPieceWarningTest,
                         ::testing::Values(KeyPieceCase{"None", 0, "SAVED ARMY.WAR   WARNING - NO KEY PIECE"},
                                           KeyPieceCase{"One", 1, "SAVED ARMY.WAR"},
                                           KeyPieceCase{"Two", 2, "SAVED ARMY.WAR   WARNING - 2 KEY PIECES"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesignerTest, AnotherArmysFileIsReplacedOnlyWhenConfirmed) {
  const std::string old_bytes = ExistingArmy();
  dir_.Write("BRAVO.WAR", old_bytes);
  Start();
  Keys("<enter> <space> s bravo <enter>");
  EXPECT_EQ(Editor().mode(), ArmyEditor::Mode::kConfirmReplace);
  Keys("n");
  EXPECT_EQ(Editor().message(), "NOT SAVED");
  EXPECT_EQ(dir_.Read("BRAVO.WAR"), old_bytes);

  Keys("s bravo <enter> y");
  EXPECT_EQ(Editor().message(), "SAVED BRAVO.WAR   WARNING - NO KEY PIECE");
  EXPECT_EQ(FloatAt(dir_.Read("BRAVO.WAR"), 0), 1);
}

TEST_F(DesignerTest, UnsavedChangesAreOnlyLeftOnASecondEsc) {
  Start();
  Keys("<enter> <space> <esc>");
  EXPECT_EQ(Editor().mode(), ArmyEditor::Mode::kConfirmLeave);
  Keys("<right>");  // any other key stays, and is not taken as an edit
  EXPECT_EQ(Editor().column(), 1);
  Keys("<esc> <esc>");
  EXPECT_EQ(designer_->editor(), nullptr);
  EXPECT_TRUE(DirectoryNames().empty());
}

// Only an edit that changes a cell makes the army one with unsaved changes.
TEST_F(DesignerTest, EditsThatChangeNoCellLeaveTheArmyUnchanged) {
  struct Case {
    const char* keys;  // after <enter> opened a new, empty army
    bool changed;
  };
  const Case kCases[] = {
      {"<del>", false},          {"<bs>", false},       {"c", false},  {"m", false},
      {"<space>", true},         {"f", true},           {"<space> <del>", true},
      {"<space> <right> <del>", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.keys);
    Start();
    Keys(std::string("<enter> ") + c.keys);
    EXPECT_EQ(Editor().changed(), c.changed);
  }
  // Unchanged, one Esc leaves.
  Start();
  Keys("<enter> <del> <esc>");
  EXPECT_EQ(designer_->editor(), nullptr);
}

TEST_F(DesignerTest, TypedFileNamesAreDosNames) {
  Start();
  Keys("<enter> <space> s a.b/c*d_-efghij <enter>");
  // Marks a DOS name cannot hold are refused, and the name stops at 8 characters.
  EXPECT_EQ(Editor().message(), "SAVED ABCD_-EF.WAR   WARNING - NO KEY PIECE");
  EXPECT_EQ(dir_.Read("abcd_-ef.war").size(), static_cast<size_t>(kArmyFileLength));
}

// A save that cannot be written: the old file stays as it was and the player is told.
class FailedSaveTest : public DesignerTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void TearDown() override {
    std::filesystem::permissions(dir_.path(), std::filesystem::perms::owner_all);
    std::signal(SIGXFSZ, previous_handler_);
  }
  void (*previous_handler_)(int) = SIG_DFL;
};

TEST_P(FailedSaveTest, KeepsTheOldFileAndSaysSo) {
  const std::string old_bytes = ExistingArmy();
  dir_.Write("BRAVO.WAR", old_bytes);
  Start();
  Keys("<down> <enter> <space>");

  const std::string how = GetParam();
  rlimit old_limit{};
  getrlimit(RLIMIT_FSIZE, &old_limit);
  if (how == std::string("ReadOnlyDirectory")) {
    std::filesystem::permissions(dir_.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (access(dir_.path().c_str(), W_OK) == 0) GTEST_SKIP() << "permissions are not enforced for this user";
  } else {
    // The disk is full after 1000 bytes.
    previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old_limit;
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  }
  Keys("s <enter>");
  setrlimit(RLIMIT_FSIZE, &old_limit);

  EXPECT_EQ(Editor().message().rfind("NOT SAVED - ", 0), 0u) << Editor().message();
  EXPECT_TRUE(Editor().message_is_warning());
  EXPECT_TRUE(Editor().changed());
  EXPECT_EQ(dir_.Read("BRAVO.WAR"), old_bytes);
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"BRAVO.WAR"});
}

INSTANTIATE_TEST_SUITE_P(Designer, FailedSaveTest, ::testing::Values("ReadOnlyDirectory", "DiskFull"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace talvanor
