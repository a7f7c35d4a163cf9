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
  const int scale = std::min(window_w / kW, window_h / kH);
  const bool integer = scale >= 1 && (scaling == Scaling::Integer ||
                                      (scaling == Scaling::Auto && kW * scale >= kIntegerScaleMinShare * rect.w));
  if (integer) {
    rect.w = kW * scale;
    rect.h = kH * scale;
  }
  rect.x = (window_w - rect.w) / 2;
  rect.y = (window_h - rect.h) / 2;
  return rect;
}

}  // namespace talvanor
