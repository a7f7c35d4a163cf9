/*
 * A Backend that draws nothing, reads no keys and sets no title but reports itself headless;
 * MakeHeadlessBackend returns a new one.
 */
#include "platform/backend.h"

namespace talvanor {
namespace {

class HeadlessBackend final : public Backend {
 public:
  void Present(const Screen&) override {}
  void PumpEvents(Keyboard&) override {}
  void SetTitle(const std::string&) override {}
  bool headless() const override { return true; }
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace talvanor
