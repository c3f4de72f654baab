// Placeholder until the launcher lands.
namespace zandrix {
void launcherPlaceholder() {}
}  // namespace zandrix
