#include "battle/armies/chooser.h"

#include <array>
#include <string_view>

#include "screenkit/lettering.h"
#include "screenkit/pictures.h"

namespace talvanor {
namespace {

constexpr int kHandle = 1;
constexpr size_t kEntries = 200;   // room for 200 names; further names are not listed
constexpr size_t kEntryLength = 12;
constexpr int kRows = 23;          // rows of a grid column
constexpr float kColumnPitch = 130;
constexpr float kRowPitch = 15;
constexpr std::string_view kHeader =
    " WAR FILES     S - SELECT SOUTH ARMY    N - SELECT NORTH ARMY      ESC - DONE   ";

static_assert(kHeader.size() == 80, "the header spans the whole screen");

using FileList = std::array<std::string, kEntries + 1>;  // entries 1-200; 0 unused

// The entry under the cursor, with its place on the screen.
struct Cursor {
  int i = 1;
  float x = 10;
  float y = 15;
};

std::string AsEntry(std::string name) {
  name.resize(kEntryLength, ' ');
  return name;
}

// Lists the army files into warlist.dat and draws them column by column.
void ListArmyFiles(Vostrel& v, FileList& list) {
  Machine& m = v.m;
  m.screen.PlaceCursor(1, 2);
  m.RunCommand("dir /b *.war > warlist.dat");
  m.Wait(1);
  m.files.OpenForReading("warlist.dat", kHandle);
  Cursor at;
  while (!m.files.AtEnd(kHandle) && at.i <= static_cast<int>(kEntries)) {
    list[at.i] = AsEntry(m.files.ReadLine(kHandle));
    DrawTextAt(m, at.x, at.y, kWhite, kBlack, list[at.i], v.settings.sound_flag);
    at.i += 1;
    at.y += kRowPitch;
    if (at.y > 350) {
      at.y = 15;
      at.x += kColumnPitch;
    }
  }
  m.files.Close(kHandle);
  m.screen.PlaceCursor(1, 1);
}

// Moves the cursor for an arrow key whose edge condition allows it; false for
// any other key and for an arrow at the edge of the five on-screen columns.
bool MoveCursor(Key key, Cursor& at) {
  if (key == keys::kUp && at.y > 16) {
    at.i -= 1;
    at.y -= kRowPitch;
  } else if (key == keys::kDown && at.y < 339) {
    at.i += 1;
    at.y += kRowPitch;
  } else if (key == keys::kLeft && at.x > 20) {
    at.i -= kRows;
    at.x -= kColumnPitch;
  } else if (key == keys::kRight && at.x < 519) {
    at.i += kRows;
    at.x += kColumnPitch;
  } else {
    return false;
  }
  return true;
}

void SoundClick(Vostrel& v) {
  if (!v.sound_on()) return;
  v.m.PlayTone(5000, 1);
  v.m.PlayTone(37, 1);
}

// The choices so far: north on the left on blue, south on the right on red.
void DrawChosenNames(Vostrel& v, const std::string& south, const std::string& north) {
  Machine& m = v.m;
  m.screen.DrawBox(At(100, 420), At(194, 430), kBlue, true);
  m.screen.DrawBox(At(400, 420), At(494, 430), kRed, true);
  DrawTextAt(m, 100, 420, kYellow, kBlue, north, v.settings.sound_flag);
  DrawTextAt(m, 400, 420, kYellow, kRed, south, v.settings.sound_flag);
}

bool NamesArmyFile(const std::string& name) { return name.find(".WAR") != std::string::npos; }

}  // namespace

void ChooseArmyFiles(Vostrel& v, std::string& south, std::string& north) {
  Machine& m = v.m;
  const float sound = v.settings.sound_flag;
  m.screen.ClearScreen();
  ShowQuadrantPicture(m, "flist");
  // An entry no name filled shows as plain boxes and never holds ".WAR".
  FileList list;
  list.fill(std::string(kEntryLength, ' '));
  ListArmyFiles(v, list);
  DrawTextAt(m, 1, 1, kYellow, kRed, kHeader, sound);

  Cursor at;
  for (;;) {
    DrawTextAt(m, at.x, at.y, kWhite, kRed, list[at.i], sound);
    m.ReadKey();  // a key typed ahead does not count (NOT-BUGS.md)
    m.Wait(0);
    DrawTextAt(m, at.x, at.y, kWhite, kBlack, list[at.i], sound);
    const Key key = m.ReadKey();
    if (MoveCursor(key, at)) continue;
    if (key.Capital() == 'N') north = list[at.i];
    if (key.Capital() == 'S') south = list[at.i];
    const bool leave = key == keys::kEsc || key == keys::kEnter;
    if (!leave) {
      DrawChosenNames(v, south, north);
      SoundClick(v);
      continue;
    }
    if (NamesArmyFile(north) && NamesArmyFile(south)) {
      SoundClick(v);
      return;
    }
  }
}

}  // namespace talvanor
