// Any settings file: its play lines are read within bounds, and the
// bindings read from them are written and read back as they were.
#include <cstdlib>
#include <string_view>

#include "game/shell/bindings.h"
#include "platform/sound_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const platform::KeptPlay kept = platform::parseKeptPlay(std::string_view(reinterpret_cast<const char*>(data), size));
  if (kept.play.bindings.size() > platform::MaxBindingLines * (platform::MaxBindingNameLength +
                                                               platform::MaxBindingValueLength + 2)) {
    std::abort();
  }
  // What the layer writes, it reads again the same.
  if (platform::parseKeptPlay(platform::playSettingLines(kept.play)).play.bindings != kept.play.bindings) std::abort();
  const zandrix::Bindings bindings = zandrix::parseBindings(kept.play.bindings);
  if (zandrix::parseBindings(zandrix::bindingLines(bindings)) != bindings) std::abort();
  return 0;
}
