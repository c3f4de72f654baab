// Placeholder until the dialog template lands.
#include "game/resources/resources.h"
namespace zandrix {
const platform::DialogTemplate& cheatDialogTemplate() { static platform::DialogTemplate t; return t; }
}  // namespace zandrix
