/*
 * Tests keyboard input at two levels. The first is the Keyboard buffer, which returns keys in
 * order and drops presses past its capacity while still counting them. The second is key scripts,
 * which KeyScript::Parse turns into keys with delays and which a Machine built with the key_script
 * option feeds to a running program. The delivery tests check how many empty reads pass before a
 * key, that delays count from the previous press, and how waits end when the script runs out or
 * was never given.
 */
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/machine.h"
#include "tests/support/test_support.h"

namespace talvanor {
namespace {

// Code of an extended key: a NUL, then the scan code, so <up> gives Ext(72).
std::string Ext(unsigned char scan) { return std::string(1, '\0') + static_cast<char>(scan); }

TEST(Keyboard, KeysComeOutInOrderAndShiftOnlyCounts) {
  Keyboard keyboard;
  keyboard.Press(Key::Char('a'));
  keyboard.Press(Key());  // shift
  keyboard.Press(keys::kUp);
  // The shift press counts here although it yields no key.
  EXPECT_EQ(keyboard.press_count(), 3u);
  EXPECT_EQ(keyboard.ReadKey().Code(), "a");
  EXPECT_EQ(keyboard.ReadKey().Code(), Ext(72));
  EXPECT_EQ(keyboard.ReadKey().Code(), "");
}

// The PC's buffer held 15 keys; the key presses beyond them still end waits.
TEST(Keyboard, AFullBufferDropsFurtherKeys) {
  Keyboard keyboard;
  for (char c = 'a'; c <= 'z'; ++c) keyboard.Press(Key::Char(c));
  EXPECT_EQ(keyboard.press_count(), 26u);
  std::string read;
  for (Key key = keyboard.ReadKey(); key; key = keyboard.ReadKey()) read += key.character();
  // All 26 presses were counted, but only the first 15, a through o, were stored.
  EXPECT_EQ(read, "abcdefghijklmno");
  keyboard.Press(Key::Char('z'));  // room again
  EXPECT_EQ(keyboard.ReadKey(), Key::Char('z'));
}

std::vector<std::string> Codes(const KeyScript& parsed) {
  // Works on a copy because Peek and Pop consume the script; a close entry shows as <close>.
  KeyScript script = parsed;
  std::vector<std::string> codes;
  while (const ScriptedKey* key = script.Peek()) {
    codes.push_back(key->close_window ? "<close>" : key->key.Code());
    script.Pop();
  }
  return codes;
}

TEST(KeyScriptParse, TokensBecomeKeyCodes) {
  struct Case {
    const char* text;
    std::vector<std::string> codes;
  };
  // Key names ignore case, blanks and tabs only separate keys, and characters written together are
  // separate keys.
  const Case cases[] = {
      {"1 s N", {"1", "s", "N"}},
      {"ab  \t c", {"a", "b", "c"}},
      {"<esc> <enter> <tab> <space> <bs>", {"\x1b", "\r", "\t", " ", "\b"}},
      {"<UP> <down><left> <Right>", {Ext(72), Ext(80), Ext(75), Ext(77)}},
      {"<home> <end> <pgup> <pgdn> <ins> <del>", {Ext(71), Ext(79), Ext(73), Ext(81), Ext(82), Ext(83)}},
      {"<f1> <f10>", {Ext(59), Ext(68)}},
      {"<shift> <close>", {"", "<close>"}},
      {"a<enter>b", {"a", "\r", "b"}},
      {"< <> ~", {"<", "<", ">", "~"}},  // a lone '<', "<>" and '~' are plain characters
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Codes(KeyScript::Parse(c.text)), c.codes) << c.text;
}

TEST(KeyScriptParse, DelaysAddUpAndBelongToTheNextKey) {
  KeyScript script = KeyScript::Parse("~2 a ~0.5 ~0.5 b c");
  // Delays are not entries, so three keys remain: with 2 s, with 0.5 + 0.5 = 1 s, and with no
  // delay, in units of kPitHz per second.
  ASSERT_EQ(script.size(), 3u);
  EXPECT_EQ(script.Peek()->delay_pit, 2 * kPitHz);
  script.Pop();
  EXPECT_EQ(script.Peek()->delay_pit, kPitHz);
  script.Pop();
  EXPECT_EQ(script.Peek()->delay_pit, 0);
}

TEST(KeyScriptParse, BadTokensAreNamedInTheError) {
  for (const char* bad : {"a <bogus> b", "~x", "~-1", "~1s"}) {
    try {
      KeyScript::Parse(bad);
      ADD_FAILURE() << "accepted " << bad;
    } catch (const std::invalid_argument& error) {
      const std::string message = error.what();
      // The message only needs to hold the bad token's text or its tilde.
      EXPECT_TRUE(message.find("bogus") != std::string::npos || message.find('~') != std::string::npos)
          << message;
    }
  }
}

// Scripted keys reach a running program.
class KeyScriptDelivery : public ::testing::Test {
 protected:
  std::unique_ptr<Machine> MachineWithKeys(const std::string& keys) {
    MachineOptions options;
    options.key_script = keys;
    return Machine::ForTest(dir_.path(), options);
  }
  // Polls like a program's key loop; gives the key and the number of empty reads.
  static std::pair<std::string, int> PollForKey(Machine& machine) {
    // Has no other exit: only a key or an exception from ReadKey ends the loop.
    for (int empty = 0;; ++empty)
      if (const Key key = machine.ReadKey()) return {key.Code(), empty};
  }
  testing::ScratchDir dir_;
};

TEST_F(KeyScriptDelivery, APollingLoopGetsTheKeyAfterSixteenEmptyReads) {
  auto machine = MachineWithKeys("a b");
  // Each scripted key comes after 16 empty reads, counted afresh after the previous key.
  EXPECT_EQ(PollForKey(*machine), std::make_pair(std::string("a"), 16));
  EXPECT_EQ(PollForKey(*machine), std::make_pair(std::string("b"), 16));
}

TEST_F(KeyScriptDelivery, ThreeDiscardingReadsDoNotPullAKey) {
  auto machine = MachineWithKeys("7");
  // These empty reads do not use up the scripted key, which still arrives.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(machine->ReadKey());
  EXPECT_EQ(PollForKey(*machine).first, "7");
}

TEST_F(KeyScriptDelivery, AKeyWaitsForItsDelayAfterThePreviousPress) {
  auto machine = MachineWithKeys("a ~2 b");
  PollForKey(*machine);
  const int64_t a_pressed = machine->clock().NowPit();
  PollForKey(*machine);
  const int64_t gap = machine->clock().NowPit() - a_pressed;
  // The ~2 delay counts from the press of a, not from the start of the script.
  EXPECT_GE(gap, 2 * kPitHz);
  EXPECT_LT(gap, 2 * kPitHz + kPitHz / 10);  // about 1 ms per empty poll
}

TEST_F(KeyScriptDelivery, CloseEndsTheGame) {
  auto machine = MachineWithKeys("<close>");
  EXPECT_THROW(machine->Wait(0), GameClosed);
}

TEST_F(KeyScriptDelivery, AHeadlessProgramWaitingForNobodyIsEnded) {
  auto polling = MachineWithKeys("x");
  PollForKey(*polling);
  // Once the last key has been read, further polling throws after the clock has passed at least 60
  // seconds.
  EXPECT_THROW(PollForKey(*polling), KeyScriptEnded);
  EXPECT_GE(polling->clock().NowPit(), 60 * kPitHz);

  auto waiting = MachineWithKeys("x");
  EXPECT_EQ(waiting->AwaitKey(), Key::Char('x'));
  try {
    waiting->Wait(0);
    ADD_FAILURE() << "the wait did not end";
  } catch (const KeyScriptEnded& ended) {
    // no_key_script is false because a script was given and has merely run out.
    EXPECT_FALSE(ended.no_key_script);
  }
}

// Without a display and without a key script no key can ever come: a wait
// that only a key can end ends at once; timed waits run their course.
TEST_F(KeyScriptDelivery, WithNoKeyScriptAWaitForAKeyEndsAtOnce) {
  // A script that holds only a delay counts as having no keys.
  for (const char* script : {"", " ~2 "}) {
    SCOPED_TRACE(script);
    auto machine = MachineWithKeys(script);
    // A timed wait still runs its full 36 ticks even when no key can come.
    machine->Wait(2);
    EXPECT_GE(machine->clock().NowPit(), 2 * 18 * kPitPerTick);
    const int64_t before = machine->clock().NowPit();
    for (const bool poll : {false, true}) {
      try {
        if (poll)
          machine->AwaitKey();
        else
          machine->Wait(0);
        ADD_FAILURE() << "the wait did not end";
      } catch (const KeyScriptEnded& ended) {
        EXPECT_TRUE(ended.no_key_script);
      }
    }
    EXPECT_LT(machine->clock().NowPit() - before, kPitPerTick);
  }
  // A key already in the buffer is still read.
  auto machine = MachineWithKeys("");
  machine->keyboard.Press(Key::Char('k'));
  EXPECT_EQ(machine->AwaitKey(), Key::Char('k'));
}

TEST_F(KeyScriptDelivery, AProgramThatDrawsBetweenPollsIsBusyNotWaiting) {
  auto machine = MachineWithKeys("");
  // A battle polls the keyboard between moves for minutes of clock time.
  for (int i = 0; i < 100000; ++i) {
    // 100000 reads at about 1 ms each pass 100 seconds, and drawing between them keeps
    // KeyScriptEnded from being thrown.
    EXPECT_FALSE(machine->ReadKey());
    machine->screen.SetPixel(i % 640, 0, 1 + i % 2);
  }
  EXPECT_GT(machine->clock().NowPit(), 60 * kPitHz);
}

}  // namespace
}  // namespace talvanor
