/*
 * Runs the guide program. It picks the manual folder, loads its pages at the viewer's width, then
 * draws and handles keys until the viewer asks to leave. When no pages load, it shows the folder
 * it looked in and waits for one key before returning.
 */
#include "guide/doc_main.h"

#include <string>
#include <utility>

#include "guide/doc_viewer.h"
#include "guide/manual.h"

namespace talvanor {
namespace {

void ShowMissingManual(Machine& m, const std::filesystem::path& folder) {
  Screen& screen = m.screen;
  screen.ClearScreen();
  screen.SetTextColour(kLightRed);
  screen.PlaceCursor(2, 3);
  screen.PrintText("The player's guide cannot be shown: its pages were not found.", false);
  screen.SetTextColour(kLightGrey);
  screen.PlaceCursor(4, 3);
  screen.PrintText("The pages are text files (*.txt) in the folder", false);
  screen.PlaceCursor(5, 3);
  // The path is cut to 76 characters, printed from column 3.
  screen.PrintText(folder.string().substr(0, 76), false);
  screen.PlaceCursor(6, 3);
  screen.PrintText("beside the game's programs.", false);
  screen.SetTextColour(kLightCyan);
  screen.PlaceCursor(8, 3);
  screen.PrintText("Press any key to go back.", false);
  m.NextKey();
}

}  // namespace

void DocMain(Machine& m) {
  m.screen.SetScreen(ScreenMode::kMain);
  // The guide a working folder has of its own, else the game's.
  std::filesystem::path folder = m.files.directory() / "manual";
  std::error_code ec;
  // A working folder without manual/ falls back to the game folder's. With no game folder set, the
  // working folder's path is kept and is the one reported as missing.
  if (!std::filesystem::is_directory(folder, ec) && !m.game_folder.empty()) folder = m.game_folder / "manual";
  auto manual = LoadManual(folder, DocViewer::kColumns);
  if (!manual) {
    ShowMissingManual(m, folder);
    return;
  }
  DocViewer viewer(std::move(*manual));
  for (;;) {
    viewer.Draw(m.screen);
    if (viewer.HandleKey(m.NextKey()) == DocViewer::Outcome::kLeave) return;
  }
}

}  // namespace talvanor
