/*
 * Checks the byte layout of ArmyFile. A new file saves as 14221 bytes with the cells, author, wins
 * and losses at fixed offsets and zeros everywhere else. A loaded file saves back every byte it
 * does not own. A short file reads as zero cells, a blank author and no record.
 */
#include "battle/rules/army_file.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

namespace talvanor {
namespace {

// Joins four bytes little-endian and reinterprets them as a float. The offset must leave four
// bytes in the vector.
float FloatAt(const std::vector<uint8_t>& bytes, int64_t offset) {
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= uint32_t{bytes[offset + i]} << (8 * i);
  return std::bit_cast<float>(bits);
}

TEST(ArmyFileTest, FieldsLieAtTheirOffsetsAndTheRestIsZero) {
  ArmyFile army;
  army.cell(1, 1) = 5;
  army.cell(1, 2) = 9;
  army.cell(20, 40) = 18;
  army.author = "ALICE";
  army.wins = 3;
  army.losses = 2;
  const auto bytes = army.ToBytes();
  ASSERT_EQ(bytes.size(), 14221u);
  EXPECT_EQ(FloatAt(bytes, 0), 5);
  // Cells lie 17 bytes apart with index (x-1)*40+(y-1): (1,2) is index 1, at byte 17, and (20,40)
  // is 19*40+39 = 799, at byte 799*17 = 13583.
  EXPECT_EQ(FloatAt(bytes, 17), 9);
  EXPECT_EQ(FloatAt(bytes, 13583), 18);
  // The author takes 21 bytes, 13617 to 13637, padded with blanks.
  EXPECT_EQ(std::string(bytes.begin() + 13617, bytes.begin() + 13638), "ALICE                ");
  EXPECT_EQ(bytes[14017 + 3], 0x40);  // 3.0f is 00 00 40 40
  EXPECT_EQ(FloatAt(bytes, 14017), 3);
  EXPECT_EQ(FloatAt(bytes, 14217), 2);
  // The designer's bytes between the fields are zero in a new file.
  for (int64_t i : {4, 16, 13587, 13600, 13616, 13638, 14016, 14021, 14216}) EXPECT_EQ(bytes[i], 0) << i;

  const ArmyFile back = ArmyFile::FromBytes(bytes);
  EXPECT_EQ(back.cells, army.cells);
  EXPECT_EQ(back.author, "ALICE                ");
  EXPECT_EQ(back.wins, 3);
  EXPECT_EQ(back.losses, 2);
}

TEST(ArmyFileTest, SavingKeepsTheDesignersBytes) {
  std::vector<uint8_t> original(15000);
  // The values run from 1 to 251, so no byte starts at zero and a byte that saving zeroed would
  // show. The extra length past 14221 must survive too.
  for (size_t i = 0; i < original.size(); ++i) original[i] = static_cast<uint8_t>(i % 251 + 1);
  ArmyFile army = ArmyFile::FromBytes(original);
  army.wins = 7;
  const auto saved = army.ToBytes();
  ASSERT_EQ(saved.size(), original.size());
  for (size_t i = 0; i < saved.size(); ++i) {
    // Only the four bytes of wins may differ.
    if (i >= 14017 && i < 14021) continue;
    ASSERT_EQ(saved[i], original[i]) << "byte " << i;
  }
  EXPECT_EQ(FloatAt(saved, 14017), 7);
}

TEST(ArmyFileTest, ShortFilesReadAsZerosAndBlanks) {
  struct Case {
    size_t length;
    std::string author;
  };
  for (const Case& c : {Case{0, std::string(21, ' ')}, Case{100, std::string(21, ' ')},
                        Case{13620, "ABC" + std::string(18, ' ')}}) {
    std::vector<uint8_t> bytes(c.length, 0);
    // 0x40 in the fourth byte of each cell makes 2.0f.
    for (size_t i = 3; i < c.length; i += 17) bytes[i] = 0x40;  // 2.0f in every whole cell
    for (size_t i = 13617; i < c.length; ++i) bytes[i] = static_cast<uint8_t>('A' + i - 13617);
    const ArmyFile army = ArmyFile::FromBytes(bytes);
    EXPECT_EQ(army.author, c.author) << c.length;
    EXPECT_EQ(army.wins, 0);
    EXPECT_EQ(army.losses, 0);
    for (int k = 0; k < kArmyCells; ++k) {
      // A cell is read only when its whole float fits, which takes 17k+4 bytes. With 100 bytes,
      // cell 5 needs 89 and is read, but cell 6 needs 106 and stays 0.
      const bool whole = static_cast<size_t>(17 * k + 4) <= c.length;
      ASSERT_EQ(army.cells[k], whole ? 2.f : 0.f) << "cell " << k << " of " << c.length;
    }
    // Even a short input saves at the full length.
    EXPECT_EQ(army.ToBytes().size(), 14221u);
  }
}

}  // namespace
}  // namespace talvanor
