// Placeholder until the headless backend lands.
namespace platform { void headlessPlaceholder() {} }
