// Placeholder until process start and the instance lock land.
#include "platform/process.h"
namespace platform {
bool startProcess(std::string_view, std::string_view) { return false; }
InstanceLock::~InstanceLock() {}
std::unique_ptr<InstanceLock> InstanceLock::acquire(std::string_view) { return std::unique_ptr<InstanceLock>(new InstanceLock(-1)); }
}  // namespace platform
