// ParseReplay on any text: a replay is refused with InputError or read whole,
// and a replay that was read writes back as a text that reads the same.
#include <cstdlib>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "wartool/armies/army_inputs.h"
#include "wartool/replay/replay_file.h"

using namespace talvanor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  wartool::Replay replay;
  try {
    replay = wartool::ParseReplay(text, "fuzz.replay");
  } catch (const wartool::InputError&) {
    return 0;
  }
  const std::string written = wartool::FormatReplay(replay);
  if (wartool::FormatReplay(wartool::ParseReplay(written, "again.replay")) != written) std::abort();
  return 0;
}
