// Placeholder until the SDL backend lands.
namespace platform { void sdlPlaceholder() {} }
