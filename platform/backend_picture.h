// Where the screen's picture goes in a window of any size. The picture keeps
// the 4:3 shape of a VGA monitor (the 350-line screen is stretched to it).
#pragma once

namespace talvanor {

// TALVANOR_SCALE: integer scaling keeps every screen pixel a square of whole
// window pixels; fit shows the largest 4:3 picture the window holds.
enum class Scaling { kAuto, kInteger, kFit };

struct PictureRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const PictureRect&) const = default;
};

// Auto keeps integer scaling while it comes close to the largest picture,
// and fits otherwise, so a 1280 x 720 window is not mostly border.
inline constexpr double kIntegerScaleMinShare = 0.85;

// The picture's place in a `window_w` x `window_h` window, centred. Integer
// scaling needs room for the screen at 1x; a smaller window is fitted.
PictureRect PlacePicture(int window_w, int window_h, Scaling scaling);

// The share of the usable desktop a new window may take at most, leaving room
// for its title bar and for panels the desktop does not report.
inline constexpr double kOpeningShare = 0.9;

struct WindowSize {
  int w = 0;
  int h = 0;
  bool operator==(const WindowSize&) const = default;
};

// The size a window opens at on a desktop of `usable_w` x `usable_h` pixels:
// the largest 4:3 size within kOpeningShare of it, or a whole multiple of the
// screen (crisper) where that comes close; never below half the screen. An
// unknown desktop (0 x 0) gets the screen at 2x.
WindowSize OpeningWindowSize(int usable_w, int usable_h);

}  // namespace talvanor
