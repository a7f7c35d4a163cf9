#include "platform/backend_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "platform/machine.h"

namespace talvanor {
namespace {

TEST(PlacePicture, IntegerWhereItFillsMostOfTheWindowElseTheLargest4By3) {
  struct Case {
    int window_w, window_h;
    Scaling scaling;
    PictureRect expected;
  };
  const Case cases[] = {
      {1280, 960, Scaling::kAuto, {0, 0, 1280, 960}},        // the window as it opens: 2x
      {1280, 720, Scaling::kAuto, {160, 0, 960, 720}},       // 1x would be mostly border
      {1280, 720, Scaling::kInteger, {320, 120, 640, 480}},
      {1366, 768, Scaling::kAuto, {171, 0, 1024, 768}},
      {1920, 1080, Scaling::kAuto, {320, 60, 1280, 960}},    // 2x is 89% of the largest
      {1920, 1080, Scaling::kFit, {240, 0, 1440, 1080}},
      {1920, 1200, Scaling::kAuto, {160, 0, 1600, 1200}},    // 2x would be 80%
      {2560, 1440, Scaling::kFit, {320, 0, 1920, 1440}},     // 3x is the largest anyway
      {1000, 2000, Scaling::kAuto, {0, 625, 1000, 750}},     // a tall window
      {600, 400, Scaling::kInteger, {33, 0, 533, 399}},      // smaller than 1x: fitted
      {0, 0, Scaling::kAuto, {0, 0, 0, 0}},                  // minimised
  };
  for (const Case& c : cases) {
    const PictureRect got = PlacePicture(c.window_w, c.window_h, c.scaling);
    EXPECT_EQ(got, c.expected) << c.window_w << " x " << c.window_h << " mode " << static_cast<int>(c.scaling)
                               << ": got " << got.x << "," << got.y << " " << got.w << " x " << got.h;
  }
}

TEST(OpeningWindowSize, LargestThatFitsTheDesktopAt4By3WholeMultiplesWhereClose) {
  struct Case {
    int usable_w, usable_h;
    WindowSize expected;
  };
  const Case cases[] = {
      {1280, 720, {864, 648}},     // a laptop: 2x (1280 x 960) would be cut off
      {1280, 800, {960, 720}},
      {1366, 768, {921, 690}},
      {1920, 1080, {1280, 960}},   // 2x is close to the largest
      {1600, 1200, {1280, 960}},
      {2560, 1440, {1728, 1296}},  // 2x would be 74% of the largest
      {3840, 2160, {2560, 1920}},  // 4x
      {1080, 1920, {972, 729}},    // a portrait display
      {640, 480, {576, 432}},
      {300, 200, {320, 240}},      // never below half the screen
      {0, 0, {1280, 960}},         // the desktop is unknown
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OpeningWindowSize(c.usable_w, c.usable_h), c.expected)
        << c.usable_w << " x " << c.usable_h << ": got " << OpeningWindowSize(c.usable_w, c.usable_h).w << " x "
        << OpeningWindowSize(c.usable_w, c.usable_h).h;
  }
}

// Sets an environment variable for the length of a test.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) { setenv(name, value, 1); }
  ~ScopedEnv() { unsetenv(name_); }

 private:
  const char* name_;
};

TEST(ScaleSetting, ChoosesTheScalingOrRefusesAnUnknownWord) {
  {
    ScopedEnv env("TALVANOR_SCALE", "");
    EXPECT_EQ(MachineOptions::FromEnvironment().scaling, Scaling::kAuto);
  }
  {
    ScopedEnv env("TALVANOR_SCALE", "integer");
    EXPECT_EQ(MachineOptions::FromEnvironment().scaling, Scaling::kInteger);
  }
  {
    ScopedEnv env("TALVANOR_SCALE", "fit");
    EXPECT_EQ(MachineOptions::FromEnvironment().scaling, Scaling::kFit);
  }
  ScopedEnv env("TALVANOR_SCALE", "2x");
  EXPECT_THROW(MachineOptions::FromEnvironment(), std::invalid_argument);
}

}  // namespace
}  // namespace talvanor
