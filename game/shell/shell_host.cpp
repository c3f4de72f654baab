// The shell's side of what the rules ask of it: the platform's clock, the
// menu screen of a passed level and the box of a level that cannot be loaded.
#include "game/shell/shell.h"
#include "game/world/rules_host.h"

namespace zandrix {

namespace {

class ShellHost final : public RulesHost {
 public:
  uint32_t tickCount() override { return platform::current().tickCount(); }
  void drawPassedMenu(World& world) override { drawMenu(world); }
  void reportLevelUnloadable() override {
    platform::current().messageBox("Game over !", "Zandrix...", platform::BoxButtons::Ok);
  }
};

ShellHost shellHost;

}  // namespace

void installShellHost() { setRulesHost(&shellHost); }

}  // namespace zandrix
