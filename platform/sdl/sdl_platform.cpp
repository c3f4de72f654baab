#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gui/controls.h"
#include "platform/gui/input.h"
#include "platform/sdl/pad_script.h"
#include "platform/sdl/window_icons.h"

namespace platform::sdl {

namespace {

// The fixed frame and the caption bar of the original window: the client
// area is the outer size less these.
using controls::CaptionHeight;
using controls::FrameWidth;

// Windows virtual-key codes for the keys of an SDL keyboard; 0 for keys the
// game never sees.
uint32_t virtualKey(const SDL_Keysym& key) {
  const SDL_Keycode code = key.sym;
  if (code >= SDLK_a && code <= SDLK_z) return static_cast<uint32_t>('A' + (code - SDLK_a));
  if (code >= SDLK_0 && code <= SDLK_9) return static_cast<uint32_t>('0' + (code - SDLK_0));
  if (code >= SDLK_F1 && code <= SDLK_F12) return vk::F1 + static_cast<uint32_t>(code - SDLK_F1);
  if (code >= SDLK_KP_1 && code <= SDLK_KP_9) {
    return 0x61 + static_cast<uint32_t>(code - SDLK_KP_1);  // the number pad's digits
  }
  switch (code) {
    case SDLK_LEFT: return vk::Left;
    case SDLK_RIGHT: return vk::Right;
    case SDLK_UP: return vk::Up;
    case SDLK_DOWN: return vk::Down;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return vk::Return;
    case SDLK_SPACE: return vk::Space;
    case SDLK_ESCAPE: return vk::Escape;
    case SDLK_TAB: return vk::Tab;
    case SDLK_BACKSPACE: return vk::Back;
    case SDLK_DELETE: return vk::Delete;
    case SDLK_HOME: return vk::Home;
    case SDLK_END: return vk::End;
    case SDLK_PAGEUP: return 0x21;
    case SDLK_PAGEDOWN: return 0x22;
    case SDLK_INSERT: return 0x2D;
    case SDLK_KP_0: return 0x60;
    case SDLK_MINUS: return vk::OemMinus;
    case SDLK_LEFTBRACKET: return vk::OemOpenBracket;
    case SDLK_RIGHTBRACKET: return vk::OemCloseBracket;
    case SDLK_EQUALS:
    case SDLK_PLUS: return vk::OemPlus;
    case SDLK_KP_MINUS: return vk::Subtract;
    case SDLK_KP_PLUS: return vk::Add;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return 0x10;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return 0x11;
    default: return 0;
  }
}

// Without a window system SDL falls back to drivers that draw nowhere; the
// game would then run unseen. Those drivers count only when asked for.
bool showsOnScreen() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  std::string_view name(driver);
  if (name != "offscreen" && name != "dummy" && name != "evdev") return true;
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  return requested != nullptr && name == requested;
}

// The modifier keys held now, as the input event carries them.
uint32_t modifiersHeld() {
  const SDL_Keymod held = SDL_GetModState();
  uint32_t bits = 0;
  if (held & KMOD_SHIFT) bits |= modifier::Shift;
  if (held & KMOD_CTRL) bits |= modifier::Control;
  if (held & KMOD_ALT) bits |= modifier::Alt;
  return bits;
}

}  // namespace

SdlPlatform::SdlPlatform(std::string_view programName, bool muted)
    : ViewLoop(ClientWidth, ClientHeight), program_(programName) {
  // Signals keep their usual meaning: a terminal's Ctrl+C or a kill ends the
  // program instead of arriving as a close request.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // The software renderer draws into the window system's own framebuffer;
  // otherwise SDL would load a graphics stack to find out whether it is any
  // faster, and to draw through it.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Both programs' windows carry the desktop entry's name as their class,
  // so that the desktop shows them under the entry that started them; a
  // class the player set stays.
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", DesktopWindowClass, 0);
  SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", DesktopWindowClass, 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::cerr << program_ << ": no display can be used: " << SDL_GetError() << '\n';
    return;
  }  // Game controllers are welcome but not needed: without them the keyboard plays.
  // Pads already plugged in arrive as added devices with the first events.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    std::cerr << program_ << ": game controllers cannot be used: " << SDL_GetError() << '\n';
  }

  if (!showsOnScreen()) {
    std::cerr << program_ << ": no display can be used: no window system (is DISPLAY set?)\n";
    SDL_Quit();
    return;
  }
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    desktopWidth_ = mode.w;
    desktopHeight_ = mode.h;
  }
  // The usable area leaves out the desktop's panels; without one known the
  // whole desktop counts.
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    usableWidth_ = usable.w;
    usableHeight_ = usable.h;
  } else {
    usableWidth_ = desktopWidth_;
    usableHeight_ = desktopHeight_;
  }
  // The back buffer stays the client area's size: the game draws nothing
  // beyond it, and nothing beyond it is ever shown.
  settingsPath_ = displaySettingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
  settings_ = readDisplaySettings(settingsPath_);
  windowScale_ = chooseWindowScale();
  mutedForRun_ = muted;
  ready_ = true;
}

SdlPlatform::~SdlPlatform() {
  endPadScript();
  closePads();
  if (soundDevice_ != 0) SDL_CloseAudioDevice(soundDevice_);
  while (!dialogWindows_.empty()) closeDialogWindow();
  closeWindow(main_);
  if (ready_) SDL_Quit();
}

// The device asks for 256 samples at a time (12 ms at 22050 Hz), so that a
// sound started by a tick is heard within about two of those.
constexpr Uint16 SoundBufferFrames = 256;

void SdlPlatform::fillSound(void* self, uint8_t* stream, int length) {
  auto& layer = *static_cast<SdlPlatform*>(self);
  const auto frames = static_cast<size_t>(length) / sizeof(int16_t);
  std::memset(stream, 0, static_cast<size_t>(length));
  if (layer.sound_) layer.sound_(reinterpret_cast<int16_t*>(stream), frames);
}

// A missing, busy or refusing device leaves the game silent, never stopped.
// Opening the device waits for SDL's audio thread to have looked for devices
// (about 100 ms), so the first frame does not wait for it: asked for before
// that frame, the device opens right after it (and is taken as there).
bool SdlPlatform::startSound(int sampleRate, SoundSource source) {
  if (!ready_ || soundDevice_ != 0 || soundWaiting_ || !source) return false;
  sound_ = std::move(source);
  soundRate_ = sampleRate;
  if (!frameShown_) {
    soundWaiting_ = true;
    return true;
  }
  return openSoundDevice();
}

bool SdlPlatform::openSoundDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::cerr << program_ << ": no sound: " << SDL_GetError() << '\n';
    sound_ = nullptr;
    return false;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = soundRate_;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = SoundBufferFrames;
  wanted.callback = fillSound;
  wanted.userdata = this;
  SDL_AudioSpec given{};
  // SDL converts to whatever the device takes; the game always mixes alike.
  soundDevice_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &given, 0);
  if (soundDevice_ == 0) {
    std::cerr << program_ << ": no sound: " << SDL_GetError() << '\n';
    sound_ = nullptr;
    // The audio part stays up until SDL_Quit: ending it now waits for its
    // device-watching thread to wake (up to 100 ms), and the game's next
    // frames would wait with it.
    return false;
  }
  SDL_PauseAudioDevice(soundDevice_, 0);
  return true;
}

SoundSettings SdlPlatform::soundSettings() {
  return {settings_.sound.volume, settings_.sound.muted || mutedForRun_};
}

void SdlPlatform::keepSoundSettings(const SoundSettings& settings) {
  // Silence asked for on the command line is not kept; the player's own M is.
  if (!(mutedForRun_ && settings.muted)) {
    mutedForRun_ = false;
    settings_.sound.muted = settings.muted;
  }
  settings_.sound.volume = settings.volume;
  keepSettings();
}

// ZANDRIX_SCALE first, then the scale of the last run, each cut to what the
// usable desktop holds; the frame is the one the game asks for around its
// client area.
int SdlPlatform::chooseWindowScale() {
  const int frameWidth = 2 * FrameWidth;
  const int frameHeight = 2 * FrameWidth + CaptionHeight;
  std::optional<int> requested = settings_.scale;
  const char* asked = std::getenv("ZANDRIX_SCALE");
  const std::optional<int> askedScale = asked ? parseScale(asked) : std::nullopt;
  if (asked != nullptr && !askedScale) {
    std::cerr << program_ << ": ZANDRIX_SCALE=" << asked << " is no scale from 1 to " << MaxScale
              << "; it is ignored\n";
  }
  if (askedScale) requested = askedScale;
  const StartingScale chosen = startingScale(usableWidth_, usableHeight_, frameWidth, frameHeight,
                                             ClientWidth, ClientHeight, requested);
  if (chosen.cut && askedScale) {
    std::cerr << program_ << ": ZANDRIX_SCALE=" << asked << " does not fit the screen's "
              << usableWidth_ << "x" << usableHeight_ << "; the window is shown at scale "
              << chosen.scale << '\n';
  }
  return chosen.scale;
}

bool SdlPlatform::openWindow(Window& window, const char* title, int width, int height,
                             uint32_t flags) {
  window.width = width;
  window.height = height;
  window.scale = windowScale_;
  const int position = (flags & SDL_WINDOW_BORDERLESS) ? SDL_WINDOWPOS_CENTERED
                                                       : SDL_WINDOWPOS_UNDEFINED;
  window.window = SDL_CreateWindow(title, position, position, width * window.scale,
                                   height * window.scale, flags | SDL_WINDOW_HIDDEN);
  if (!window.window) return false;
  window.id = SDL_GetWindowID(window.window);
  // The game draws every pixel itself and the renderer only copies the
  // picture, scaled by a whole number: the software renderer does that at a
  // fraction of the memory and start-up of a graphics stack, GPU or none.
  window.renderer = SDL_CreateRenderer(window.window, -1, SDL_RENDERER_SOFTWARE);
  if (!window.renderer) window.renderer = SDL_CreateRenderer(window.window, -1, 0);
  if (window.renderer) {
    window.texture = SDL_CreateTexture(window.renderer, SDL_PIXELFORMAT_RGB888,
                                       SDL_TEXTUREACCESS_STREAMING, width, height);
  }
  if (!window.texture) {
    std::cerr << "zandrix: cannot draw into the window: " << SDL_GetError() << '\n';
    closeWindow(window);
    return false;
  }
  return true;
}

void SdlPlatform::closeWindow(Window& window) {
  if (window.texture) SDL_DestroyTexture(window.texture);
  if (window.renderer) SDL_DestroyRenderer(window.renderer);
  if (window.window) SDL_DestroyWindow(window.window);
  window = Window{};
}

void SdlPlatform::show(Window& window, const Surface& picture) {
  if (!window.texture) return;
  SDL_UpdateTexture(window.texture, nullptr, picture.pixels().data(),
                    picture.width() * static_cast<int>(sizeof(Colour)));
  int areaWidth = 0;
  int areaHeight = 0;
  if (SDL_GetRendererOutputSize(window.renderer, &areaWidth, &areaHeight) != 0) {
    SDL_GetWindowSize(window.window, &areaWidth, &areaHeight);
  }
  const Placement placement = placeCentred(areaWidth, areaHeight, window.width, window.height);
  const SDL_Rect target{placement.left, placement.top, placement.scale * window.width,
                        placement.scale * window.height};
  SDL_SetRenderDrawColor(window.renderer, 0, 0, 0, 255);
  SDL_RenderClear(window.renderer);
  SDL_RenderCopy(window.renderer, window.texture, nullptr, &target);
  SDL_RenderPresent(window.renderer);
}

void SdlPlatform::showMain(const Surface& picture) {
  show(main_, picture);
  if (painting_) gameFrameShown();
}

void SdlPlatform::paint() {
  painting_ = true;
  ViewLoop::paint();
  painting_ = false;
}

void SdlPlatform::gameFrameShown() {
  frameShown_ = true;
  if (soundWaiting_) {
    soundWaiting_ = false;
    openSoundDevice();
  }
}

// The mouse arrives in the window's coordinates; the picture lies in it as
// show() placed it.
PicturePoint SdlPlatform::pictureAt(const Window& window, int x, int y) const {
  int areaWidth = 0;
  int areaHeight = 0;
  SDL_GetWindowSize(window.window, &areaWidth, &areaHeight);
  const Placement placement = placeCentred(areaWidth, areaHeight, window.width, window.height);
  return toPicture(placement, x, y, window.width, window.height);
}

void SdlPlatform::setFullScreen(bool fullScreen) {
  if (!main_.window || main_.fullScreen == fullScreen) return;
  if (SDL_SetWindowFullscreen(main_.window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    std::cerr << program_ << ": cannot switch to " << (fullScreen ? "full screen" : "a window")
              << ": " << SDL_GetError() << '\n';
    return;
  }
  main_.fullScreen = fullScreen;
  // Back in a window, the window takes its own scale again, whatever size
  // the full screen left behind.
  if (!fullScreen) {
    SDL_SetWindowSize(main_.window, main_.width * main_.scale, main_.height * main_.scale);
  }
  settings_.fullScreen = fullScreen;
  rememberDisplay();
  presentMain();
}

// The window system tells the frame's true size only once the window is on
// the screen; a frame larger than the game's own may push a window of the
// chosen scale off the desktop, and the window then shrinks by a scale.
void SdlPlatform::fitFrameToDesktop() {
  if (frameFitted_ || !main_.window || main_.fullScreen) return;
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  if (SDL_GetWindowBordersSize(main_.window, &top, &left, &bottom, &right) != 0) return;
  if (top + left + bottom + right == 0) return;  // not known yet
  frameFitted_ = true;
  const StartingScale fitted = startingScale(usableWidth_, usableHeight_, left + right, top + bottom,
                                             main_.width, main_.height, main_.scale);
  if (fitted.scale >= main_.scale) return;
  main_.scale = fitted.scale;
  SDL_SetWindowSize(main_.window, main_.width * main_.scale, main_.height * main_.scale);
}

void SdlPlatform::keepAssistedPlay(bool assisted) {
  settings_.assistedPlay = assisted;
  rememberDisplay();
}

void SdlPlatform::keepPlaySettings(const PlaySettings& settings) {
  settings_.play = settings;
  keepSettings();
}

void SdlPlatform::rememberDisplay() {
  settings_.scale = main_.scale;
  keepSettings();
}

void SdlPlatform::keepSettings() {
  if (writeDisplaySettings(settingsPath_, settings_) || settingsUnwritable_) return;
  settingsUnwritable_ = true;
  std::cerr << program_ << ": cannot keep the display settings in "
            << (settingsPath_.empty() ? std::string("the configuration directory") : settingsPath_)
            << '\n';
}

// F11, and Enter with Alt held, belong to the layer. The Enter of an
// Alt+Enter may be let go of after Alt: its release is the layer's too.
bool SdlPlatform::isFullScreenKey(const SDL_Event& event) {
  if (!main_.window || event.key.windowID != main_.id) return false;
  const SDL_Keycode code = event.key.keysym.sym;
  if (code == SDLK_F11) return true;
  if (code != SDLK_RETURN && code != SDLK_KP_ENTER) return false;
  if (event.type == SDL_KEYDOWN) {
    if (!(event.key.keysym.mod & KMOD_ALT)) return false;
    swallowReturnUp_ = true;
    return true;
  }
  const bool swallowed = swallowReturnUp_;
  swallowReturnUp_ = false;
  return swallowed;
}

bool SdlPlatform::createMainWindow(std::string_view title, int outerWidth, int outerHeight,
                                   WindowProcedure procedure) {
  if (!ready_ || main_.window) return false;
  const auto [width, height] = clientInside(outerWidth, outerHeight);
  if (width <= 0 || height <= 0) return false;
  std::string name(title);
  if (!openWindow(main_, name.c_str(), width, height, 0)) return false;
  setIcons(main_.window, windowIcons_);
  openPicture(width, height);
  attachWindow(std::move(procedure));
  // The game reads keys, not typed text; text input is on only while a box
  // or dialog with edit fields may want it.
  SDL_StopTextInput();
  return true;
}

void SdlPlatform::showMainWindow() {
  if (!main_.window) return;
  SDL_ShowWindow(main_.window);
  SDL_RaiseWindow(main_.window);
  if (settings_.fullScreen) setFullScreen(true);
  presentMain();
}

void SdlPlatform::destroyMainWindow() {
  if (!main_.window) return;
  rememberDisplay();
  deliver({MessageType::Destroy, 0, 0});
  closeWindow(main_);
  detachWindow();
}

uint64_t SdlPlatform::nowMs() const { return SDL_GetTicks64(); }

int64_t SdlPlatform::secondsNow() { return static_cast<int64_t>(std::time(nullptr)); }

const SdlPlatform::Window& SdlPlatform::windowOf(const Modal& modal) const {
  if (modal.overMain || dialogWindows_.empty()) return main_;
  return *dialogWindows_.back();
}

void SdlPlatform::takeInput(int timeoutMs, const Modal* modal) {
  runPadScript();
  timeoutMs = padScriptWait(timeoutMs);
  SDL_Event event;
  const bool got = timeoutMs < 0 ? SDL_WaitEvent(&event) != 0
                                 : SDL_WaitEventTimeout(&event, timeoutMs) != 0;
  if (!got) return;
  handle(event, modal);
  while (!inputMovesOn(modal) && SDL_PollEvent(&event)) handle(event, modal);
}

void SdlPlatform::handle(const SDL_Event& event, const Modal* modal) {
  if (event.type == SDL_WINDOWEVENT) {
    handleWindowEvent(event, modal);
    return;
  }
  // The last window's close arrives as a window event as well; the quit
  // event itself asks nothing more.
  if (event.type == SDL_QUIT) return;
  if (event.type >= SDL_CONTROLLERAXISMOTION && event.type <= SDL_CONTROLLERDEVICEREMAPPED) {
    handlePad(event, modal);
    return;
  }
  if ((event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) && isFullScreenKey(event)) {
    if (event.type == SDL_KEYDOWN && !event.key.repeat) setFullScreen(!main_.fullScreen);
    return;
  }
  if (!modal) {
    if (!main_.window) return;
    // Keys with Alt held are the window system's, not the game's.
    const bool key = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP;
    if (key && (event.key.keysym.mod & KMOD_ALT)) return;
    if (std::optional<InputEvent> input = inputOf(event, main_)) handleInput(*input, nullptr);
    return;
  }
  if (event.type == SDL_TEXTINPUT) {
    handleTyped(event, *modal);
  } else if (std::optional<InputEvent> input = inputOf(event, windowOf(*modal))) {
    handleInput(*input, modal);
  }
}

void SdlPlatform::handleWindowEvent(const SDL_Event& event, const Modal* modal) {
  const auto& window = event.window;
  if (main_.window && window.windowID == main_.id) {
    fitFrameToDesktop();
    if (window.event == SDL_WINDOWEVENT_EXPOSED || window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      pictureLost();
      invalidate();
      presentMain();
    }
    if (window.event == SDL_WINDOWEVENT_CLOSE) handleClose(modal);
  } else if (modal && modal->ownWindowDialog && window.windowID == windowOf(*modal).id) {
    if (window.event == SDL_WINDOWEVENT_EXPOSED) viewChanged();
    if (window.event == SDL_WINDOWEVENT_CLOSE) {
      modal->ownWindowDialog->cancel();
      viewChanged();
    }
  }
}

std::optional<InputEvent> SdlPlatform::inputOf(const SDL_Event& event, const Window& window) const {
  InputEvent input;
  input.modifiers = modifiersHeld();
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (event.key.windowID != window.id) return std::nullopt;
      input.kind = event.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
      input.key = virtualKey(event.key.keysym);
      input.repeat = event.type == SDL_KEYDOWN && event.key.repeat != 0;
      return input;
    case SDL_MOUSEMOTION: {
      if (event.motion.windowID != window.id) return std::nullopt;
      input.kind = InputEvent::Kind::MouseMove;
      const PicturePoint at = pictureAt(window, event.motion.x, event.motion.y);
      input.x = at.x;
      input.y = at.y;
      return input;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.windowID != window.id) return std::nullopt;
      if (event.button.button != SDL_BUTTON_LEFT && event.button.button != SDL_BUTTON_RIGHT) {
        return std::nullopt;
      }
      input.kind = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::MouseDown
                                                     : InputEvent::Kind::MouseUp;
      const PicturePoint at = pictureAt(window, event.button.x, event.button.y);
      input.x = at.x;
      input.y = at.y;
      input.rightButton = event.button.button == SDL_BUTTON_RIGHT;
      return input;
    }
    default:
      return std::nullopt;
  }
}

void SdlPlatform::handleTyped(const SDL_Event& event, const Modal& modal) {
  if (event.text.windowID != windowOf(modal).id) return;
  for (const char* c = event.text.text; *c != '\0'; ++c) {
    InputEvent input;
    input.kind = InputEvent::Kind::Character;
    input.character = *c;
    handleInput(input, &modal);
  }
}

bool SdlPlatform::startTyping() {
  const bool typing = SDL_IsTextInputActive();
  SDL_StartTextInput();
  return typing;
}

void SdlPlatform::stopTyping(bool wasTyping) {
  if (!wasTyping) SDL_StopTextInput();
}

std::optional<BoxAnswer> SdlPlatform::boxWithoutWindow(std::string_view text,
                                                       std::string_view caption,
                                                       BoxButtons buttons) {
  // Without a main window to draw in, the system's own box stands in.
  std::string message(text);
  std::string title(caption);
  const SDL_MessageBoxButtonData ok[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"}};
  const SDL_MessageBoxButtonData yesNo[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 2, "No"}};
  const bool isOk = buttons == BoxButtons::Ok;
  SDL_MessageBoxData data{0, nullptr, title.c_str(), message.c_str(), isOk ? 1 : 2,
                          isOk ? ok : yesNo, nullptr};
  int pressed = 0;
  if (SDL_ShowMessageBox(&data, &pressed) != 0 || isOk) return isOk ? BoxAnswer::Ok : BoxAnswer::No;
  return pressed == 1 ? BoxAnswer::Yes : BoxAnswer::No;
}

bool SdlPlatform::openDialogWindow(std::string_view caption, int width, int height,
                                   const Bitmap* icon) {
  if (!ready_) return false;
  auto window = std::make_unique<Window>();
  const std::string title(caption);
  if (!openWindow(*window, title.c_str(), width, height, SDL_WINDOW_BORDERLESS)) return false;
  if (icon && icon->width > 0 && icon->height > 0 &&
      icon->pixels.size() >= static_cast<size_t>(icon->width) * static_cast<size_t>(icon->height)) {
    std::vector<Colour> pixels = icon->pixels;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.data(), icon->width, icon->height, 32, icon->width * 4, SDL_PIXELFORMAT_RGB888);
    if (surface) {
      SDL_SetWindowIcon(window->window, surface);
      SDL_FreeSurface(surface);
    }
  }
  dialogWindows_.push_back(std::move(window));
  return true;
}

void SdlPlatform::revealDialogWindow() {
  if (dialogWindows_.empty()) return;
  SDL_ShowWindow(dialogWindows_.back()->window);
  SDL_RaiseWindow(dialogWindows_.back()->window);
}

void SdlPlatform::showDialogWindow(const Surface& picture) {
  if (dialogWindows_.empty()) return;
  show(*dialogWindows_.back(), picture);
  gameFrameShown();
}

void SdlPlatform::closeDialogWindow() {
  if (dialogWindows_.empty()) return;
  closeWindow(*dialogWindows_.back());
  dialogWindows_.pop_back();
}

namespace {

std::optional<PadButton> padButton(uint8_t button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::South;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::East;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::West;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::North;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::Right;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    default: return std::nullopt;
  }
}

}  // namespace

// A pad's presses reach a box or dialog as its keys, and the main window as
// the key messages the keyboard sends.
void SdlPlatform::deliverPadKeys(const std::vector<InputEvent>& events, const Modal* modal) {
  for (const InputEvent& event : events) {
    InputEvent input = event;
    if (!modal) {
      if (!main_.window) return;
      input.modifiers |= modifier::Pad;
    }
    handleInput(input, modal);
  }
}

void SdlPlatform::handlePad(const SDL_Event& event, const Modal* modal) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which);
      if (pad == nullptr) return;
      const int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
      if (pads_.count(id) != 0) {
        SDL_GameControllerClose(pad);  // opened once already; SDL counts the opens
        return;
      }
      pads_[id] = pad;
      return;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      const int32_t id = event.cdevice.which;
      auto it = pads_.find(id);
      if (it == pads_.end()) return;
      if (id == playingPad_) {
        // Nothing it held stays down: the player stops.
        deliverPadKeys(padKeys_.releaseAll(), modal);
        playingPad_ = -1;
      }
      SDL_GameControllerClose(it->second);
      pads_.erase(it);
      return;
    }
    default:
      break;
  }
  const int32_t id = event.type == SDL_CONTROLLERAXISMOTION ? event.caxis.which : event.cbutton.which;
  if (pads_.count(id) == 0) return;
  if (playingPad_ < 0) playingPad_ = id;
  if (id != playingPad_) return;
  const PadTarget target = modal ? PadTarget::View : PadTarget::Window;
  if (event.type == SDL_CONTROLLERBUTTONDOWN || event.type == SDL_CONTROLLERBUTTONUP) {
    const std::optional<PadButton> button = padButton(event.cbutton.button);
    if (!button) return;
    deliverPadKeys(padKeys_.button(*button, event.type == SDL_CONTROLLERBUTTONDOWN, target), modal);
  } else if (event.type == SDL_CONTROLLERAXISMOTION) {
    // The left stick moves as the d-pad does; the other axes are not used.
    if (event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) return;
    deliverPadKeys(padKeys_.stick(event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY, event.caxis.value), modal);
  }
}

void SdlPlatform::closePads() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
  pads_.clear();
  playingPad_ = -1;
}

}  // namespace platform::sdl
