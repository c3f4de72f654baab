/*
 * Holds the single host pointer the rules call through; it is never null, because installing null
 * puts the do-nothing SilentHost back.
 */
#include "game/world/rules_host.h"

namespace zandrix {

namespace {

class SilentHost final : public RulesHost {
 public:
  uint32_t tickCount() override { return 0; }
  void drawPassedMenu(World&) override {}
  void reportLevelUnloadable() override {}
};

SilentHost silentHost;
RulesHost* installed = &silentHost;

}  // namespace

RulesHost& rulesHost() { return *installed; }
void setRulesHost(RulesHost* host) { installed = host != nullptr ? host : &silentHost; }

}  // namespace zandrix
