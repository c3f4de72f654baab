// Any progress file, export file or catalogue: what is read of it is written
// back to text that reads as the same, undamaged.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/progress/catalogue.h"
#include "game/progress/progress.h"

// Runs the same bytes through three parsers in turn, each followed by its writer and a second
// parse, and aborts when the two parses differ. No state is kept between inputs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const zandrix::ProgressReading progress = zandrix::parseProgress(text);
  const zandrix::ProgressReading again = zandrix::parseProgress(zandrix::progressText(progress.progress));
  // Damage in the first reading is accepted, since the input is arbitrary; text the writer made
  // must read back without any.
  if (again.damaged || !(again.progress == progress.progress)) std::abort();

  const zandrix::ExportReading exported = zandrix::parseExport(text);
  // A refused export is not written back.
  if (exported.whyNot.empty()) {
    const zandrix::ExportReading back =
        zandrix::parseExport(zandrix::exportText(exported.collection, exported.levels));
    if (!back.whyNot.empty() || back.levels.size() != exported.levels.size()) std::abort();
    // The sizes are already known to be equal, so k is in range for both lists.
    for (size_t k = 0; k < back.levels.size(); ++k) {
      if (!(back.levels[k].progress == exported.levels[k].progress) ||
          back.levels[k].replay != exported.levels[k].replay) {
        std::abort();
      }
    }
  }

  const zandrix::Catalogue catalogue = zandrix::parseCatalogue(text);
  const zandrix::Catalogue read = zandrix::parseCatalogue(zandrix::catalogueText(catalogue));
  if (!(read.levels == catalogue.levels)) std::abort();
  return 0;
}
