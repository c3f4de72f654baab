#include "platform/platform.h"

namespace platform {

namespace {
Platform* currentPlatform = nullptr;
}  // namespace

Platform& current() { return *currentPlatform; }

void setCurrent(Platform* platform) { currentPlatform = platform; }

}  // namespace platform
