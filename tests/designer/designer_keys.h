// Typing into a designer under test.
#pragma once

#include <string_view>

#include "platform/keyboard.h"
#include "platform/machine.h"
#include "designer/designer.h"

namespace talvanor::testing {

// Presses the keys one after another, each handled before the next, as the
// keyboard buffer holds only 15.
inline void TypeKeys(Machine& m, Designer& designer, std::string_view script) {
  KeyScript keys = KeyScript::Parse(script);
  for (const ScriptedKey* key = keys.Peek(); key != nullptr; key = keys.Peek()) {
    m.keyboard.Press(key->key);
    keys.Pop();
    designer.HandlePendingKeys();
  }
}

}  // namespace talvanor::testing
