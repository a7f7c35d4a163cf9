/*
 * Sets yellow and clears the screen, then prints each entry of the credits table at its row and in
 * its colour, all from one column, and finally leaves light green set before the wait.
 */
#include "battle/shell/credits.h"

#include <array>
#include <string_view>

namespace talvanor {
namespace {

// Row is the text row given to PlaceCursor, colour the number given to SetTextColour, and text is
// printed without a line end.
struct CreditLine {
  int row;
  int colour;
  std::string_view text;
};

constexpr int kColumn = 30;
constexpr std::array<CreditLine, 8> kCredits = {{
    {9, 14, "  Talvanor"},
    {10, 9, "      Talvanor for Linux team"},
    {12, 15, "      Battle Module"},
    {13, 12, "Programed by: Talvanor for Linux team"},
    {14, 13, "Graphics by:  grfgen picture generator"},
    {15, 11, "Concept by:   Talvanor for Linux team"},
    {16, 11, "              and the players of the game"},
    {17, 15, "Beta Tester:  the Talvanor test suite"},
}};

}  // namespace

void ShowCredits(Vostrel& v) {
  Screen& screen = v.m.screen;
  screen.SetTextColour(kYellow);
  screen.ClearScreen();
  for (const CreditLine& line : kCredits) {
    screen.SetTextColour(line.colour);
    screen.PlaceCursor(line.row, kColumn);
    screen.PrintText(line.text, false);
  }
  screen.SetTextColour(kLightGreen);
  v.m.Wait(3);
}

}  // namespace talvanor
