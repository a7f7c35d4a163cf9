// The battle program's command line: the command tail of any argument text,
// SplitCommandLine with any maximum, and the numeric value of every word, as
// the speed, mode and tournament flag are taken. Also FormatNumber of any
// 32-bit pattern, since every number read from a player's file is printed.
#include <bit>
#include <cstdlib>
#include <cstring>

#include "battle/shell/command_line.h"
#include "fuzz/fuzz_support.h"
#include "platform/number_format.h"
#include "platform/programs.h"

using namespace talvanor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::AsText(data, size);
  const std::string tail = MakeCommandTail(text);
  const int maximum = size > 0 ? data[0] % 11 : 5;
  float count = 0;
  CommandWords words;
  SplitCommandLine(tail, count, words, maximum);
  if (count < 0 || count > maximum) std::abort();
  for (int k = 1; k <= 10; ++k) {
    const std::string& word = words[k];
    if ((k <= count) == word.empty()) std::abort();
    if (word.find_first_of(" \t") != std::string::npos) std::abort();
    NumericValue(word);
  }
  const float value = NumericValue(text);
  if (FormatNumber(value).empty()) std::abort();
  if (size >= 4) {
    uint32_t bits;
    std::memcpy(&bits, data, 4);
    const float any = std::bit_cast<float>(bits);
    if (FormatNumber(any).size() > 16) std::abort();
    if (any >= 0 && any < 1) TenthsDigit(any);
  }
  return 0;
}
