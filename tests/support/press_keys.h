// Presses the keys of a key script ("<enter> alpha <esc>") on a test machine.
#pragma once

#include <string_view>

#include "platform/keyboard.h"
#include "platform/machine.h"

namespace talvanor::testing {

inline void PressKeys(Machine& m, std::string_view script) {
  KeyScript keys = KeyScript::Parse(script);
  for (const ScriptedKey* key = keys.Peek(); key != nullptr; key = keys.Peek()) {
    m.keyboard.Press(key->key);
    keys.Pop();
  }
}

}  // namespace talvanor::testing
