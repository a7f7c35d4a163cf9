// The four full-screen pictures, each drawn on a whole 640 x 480 screen and
// stored as four quarters.
#pragma once

#include <string>
#include <vector>

#include "tools/grfgen/painter.h"

namespace talvanor::grfgen {

struct FullPicture {
  std::string stem;          // the quarter files are STEM01.grf .. STEM04.grf
  void (*draw)(Painter& p);  // draws the whole picture
};

void DrawTitlePicture(Painter& p);     // tscr: the game name, robots, room for the menu
void DrawBattlePicture(Painter& p);    // batscr: frame, banners and counter labels
void DrawFileListPicture(Painter& p);  // flist: the list grid and the chosen-army boxes
void DrawReportPicture(Painter& p);    // backgr: the report panel

std::vector<FullPicture> FullPictures();

}  // namespace talvanor::grfgen
