/*
 * Centres the picture in a window of any size, and sizes a new window through that same placement
 * so that it opens at a size the picture fills well.
 */
#include "platform/backend_picture.h"

#include <algorithm>

#include "platform/screen.h"

namespace talvanor {

PictureRect PlacePicture(int window_w, int window_h, Scaling scaling) {
  constexpr int kW = Screen::kWidth;
  constexpr int kH = Screen::kMaxHeight;
  PictureRect rect;
  rect.w = std::max(0, std::min(window_w, window_h * kW / kH));
  rect.h = rect.w * kH / kW;
  // Auto example: a window 2.2 screens each way gives scale 2, and 2 is at least 0.85 × 2.2 =
  // 1.87, so integer; at 2.5 screens, 2 falls short of 2.125, so it fits.
  const int scale = std::min(window_w / kW, window_h / kH);
  const bool integer = scale >= 1 && (scaling == Scaling::kInteger ||
                                      (scaling == Scaling::kAuto && kW * scale >= kIntegerScaleMinShare * rect.w));
  if (integer) {
    rect.w = kW * scale;
    rect.h = kH * scale;
  }
  rect.x = (window_w - rect.w) / 2;
  rect.y = (window_h - rect.h) / 2;
  return rect;
}

WindowSize OpeningWindowSize(int usable_w, int usable_h) {
  constexpr int kW = Screen::kWidth;
  constexpr int kH = Screen::kMaxHeight;
  if (usable_w <= 0 || usable_h <= 0) return {2 * kW, 2 * kH};
  const PictureRect largest = PlacePicture(static_cast<int>(usable_w * kOpeningShare),
                                           static_cast<int>(usable_h * kOpeningShare), Scaling::kAuto);
  // Sizes below half the screen are raised to half the screen, even on a desktop smaller than
  // that.
  if (largest.w < kW / 2) return {kW / 2, kH / 2};
  return {largest.w, largest.h};
}

}  // namespace talvanor
