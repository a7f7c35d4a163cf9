/*
 * Tests the Machine's clock-driven services on a fresh machine whose clock starts at zero. It
 * covers waits counted in ticks that only a new key press ends early, and the cost of an empty key
 * read. It covers the speaker queue that makes PlayTone block until the previous tone is nearly
 * done, and its argument checks. It also covers CountDelay, the seed option, file closing when a
 * program ends or is replaced, and screenshots.
 */
#include "platform/machine.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/test_support.h"

namespace talvanor {
namespace {

class MachineTest : public ::testing::Test {
 protected:
  void UseKeys(const std::string& keys) {
    MachineOptions options;
    options.key_script = keys;
    // Replaces the machine, so its clock restarts at zero.
    machine_ = Machine::ForTest(dir_.path(), options);
  }
  int64_t Now() { return machine_->clock().NowPit(); }

  testing::ScratchDir dir_;
  // Declared after dir_, which must exist before the machine is built on its path.
  std::unique_ptr<Machine> machine_ = Machine::ForTest(dir_.path());
};

TEST_F(MachineTest, WaitLastsEighteenTicksASecondAndOneMorePerFive) {
  struct Case {
    float seconds;
    int64_t ticks;
  };
  // Each count is the seconds times 18.2, rounded: 3 s gives 54.6 and so 55 ticks, and 10 s gives
  // 182.
  for (const Case& c : {Case{1, 18}, Case{3, 55}, Case{5, 91}, Case{10, 182}}) {
    const int64_t start = Now();
    machine_->Wait(c.seconds);
    EXPECT_EQ(Now() - start, c.ticks * kPitPerTick) << c.seconds << " s";
  }
}

TEST_F(MachineTest, AKeyAlreadyWaitingDoesNotEndAWaitAndStaysInTheBuffer) {
  machine_->keyboard.Press(Key::Char('k'));
  machine_->Wait(3);
  EXPECT_EQ(Now(), 55 * kPitPerTick);
  EXPECT_EQ(machine_->ReadKey().Code(), "k");
}

TEST_F(MachineTest, AKeyPressedDuringAWaitEndsItAndStays) {
  UseKeys("~1 q");
  machine_->Wait(3);
  // The key scripted at 1 s ends the 3 s wait at exactly kPitHz.
  EXPECT_EQ(Now(), kPitHz);
  EXPECT_EQ(machine_->ReadKey().Code(), "q");
}

TEST_F(MachineTest, AShiftPressEndsAWaitLeavingNoKey) {
  UseKeys("~2 <shift>");
  machine_->Wait(0);  // waits for a key press only
  EXPECT_EQ(Now(), 2 * kPitHz);
  EXPECT_EQ(machine_->ReadKey().Code(), "");
}

TEST_F(MachineTest, AnEmptyReadCostsAMillisecond) {
  EXPECT_EQ(machine_->ReadKey().Code(), "");
  EXPECT_EQ(Now(), kPitHz / 1000);
}

// PlayTone(1000, 1), PlayTone(37, 1), PlayTone(2000, 1) in a row.
TEST_F(MachineTest, TonesQueueBehindEachOtherWithOneStepToSpare) {
  const int64_t tone = 33 * kPitPerToneStep;  // one tick: 33 steps
  machine_->PlayTone(1000, 1);
  EXPECT_EQ(Now(), 0);  // returns at once
  machine_->PlayTone(37, 1);
  EXPECT_EQ(Now(), tone - kPitPerToneStep);  // the first tone within one step of its end
  machine_->PlayTone(2000, 1);
  EXPECT_EQ(Now(), 2 * tone - kPitPerToneStep);  // the 37 Hz tone within one step
  const auto tones = machine_->speaker.TonesBetween(0, 10 * tone);
  ASSERT_EQ(tones.size(), 3u);
  // The queued tones play back to back, each starting where the one before it ended.
  EXPECT_EQ(tones[1].start_pit, tone);
  EXPECT_EQ(tones[2].start_pit, 2 * tone);
  // The last tone is still sounding when PlayTone returns.
  EXPECT_GT(tones[2].end_pit, Now());
}

TEST_F(MachineTest, ToneArgumentsOutsideTheRangeAreIllegal) {
  struct Case {
    float freq;
    float ticks;
    bool legal;
  };
  // 0 Hz and huge frequencies pass, but 1 to 36 fail. 36.6 passes while 36.4 fails, so the bound
  // is not a plain comparison with 37.
  const Case cases[] = {{1, 1, false},   {36, 1, false},    {36.4f, 1, false}, {-1, 1, false},
                        {440, -1, false}, {NAN, 1, false},   {37, 1, true},     {36.6f, 1, true},
                        {0, 1, true},     {32767, 1, true},  {1e30f, 1, true},  {440, 0, true}};
  for (const Case& c : cases) {
    if (c.legal) {
      EXPECT_NO_THROW(machine_->PlayTone(c.freq, c.ticks)) << c.freq << " Hz " << c.ticks;
    } else {
      try {
        machine_->PlayTone(c.freq, c.ticks);
        ADD_FAILURE() << c.freq << " Hz " << c.ticks << " accepted";
      } catch (const DosError& error) {
        EXPECT_STREQ(error.what(), "Illegal function call");
      }
    }
  }
}

TEST_F(MachineTest, ALengthOfZeroStopsTheSoundWithoutWaiting) {
  machine_->PlayTone(440, 100);
  machine_->PlayTone(880, 100);  // waits for the first
  const int64_t before = Now();
  machine_->PlayTone(440, 0);
  EXPECT_EQ(Now(), before);
  // The queue is emptied at once, with its end set to the present.
  EXPECT_EQ(machine_->speaker.queue_end_pit(), before);
  machine_->PlayTone(1000, 1);  // and the next tone starts at once
  EXPECT_EQ(Now(), before);
}

TEST_F(MachineTest, CountDelayPausesInProportion) {
  machine_->CountDelay(0.5f);
  // 2500 counts give 25 ms, which is 10 µs a count; half a count pauses for nothing.
  EXPECT_EQ(Now(), 0);
  machine_->CountDelay(2500);  // 25 ms
  EXPECT_NEAR(static_cast<double>(Now()), 0.025 * kPitHz, 1.0);
}

TEST(MachineSeed, TheSeedSettingStandsForTheTimeOfDay) {
  testing::ScratchDir dir;
  MachineOptions options;
  options.seed = 1234.5;
  EXPECT_EQ(Machine::ForTest(dir.path(), options)->SeedTime(), 1234.5f);
}

TEST_F(MachineTest, EndingOrReplacingTheProgramClosesItsFiles) {
  machine_->files.OpenForWriting("out.dat", 1);
  machine_->files.WriteText(1, "kept");
  try {
    machine_->EndProgram(4);
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.status, 4);
  }
  // The line from WriteText ends in CR LF and is in the file once EndProgram has closed handle 1.
  EXPECT_EQ(dir_.Read("out.dat"), "kept\r\n");

  machine_->files.OpenForWriting("next.dat", 2);
  try {
    machine_->RunProgram("drelmoot.exe");
  } catch (const ProgramReplaced& replaced) {
    EXPECT_EQ(replaced.name, "drelmoot.exe");
  }
  // Nothing was written, so next.dat is empty, and reopening handle 2 shows that it was closed.
  EXPECT_EQ(dir_.Read("next.dat"), "");
  EXPECT_NO_THROW(machine_->files.OpenForReading("next.dat", 2));  // handle 2 is free again
}

TEST_F(MachineTest, FarHeapSizeIsAPositiveFigure) { EXPECT_GT(machine_->FarHeapSize(0), 0); }

TEST_F(MachineTest, AScreenshotIsAPalettedPngOfTheScreensHeight) {
  machine_->screen.SetScreen(ScreenMode::kHelp);
  machine_->SaveScreenshot(dir_.path() / "shot.png");
  const std::string png = dir_.Read("shot.png");
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(png[i]); };
  // PNG stores the IHDR width and height big-endian at bytes 16 and 20, and their low halves
  // suffice for these sizes.
  EXPECT_EQ(byte(18) * 256 + byte(19), 640);  // IHDR width
  // The help screen is 350 pixels high.
  EXPECT_EQ(byte(22) * 256 + byte(23), 350);  // IHDR height
  EXPECT_EQ(byte(24), 8);                     // bit depth
  EXPECT_EQ(byte(25), 3);                     // colour type: palette
}

}  // namespace
}  // namespace talvanor
