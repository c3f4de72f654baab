#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gui/input.h"
#include "platform/sdl/pad_script.h"

namespace platform::sdl {

namespace {

// The fixed frame and the caption bar of the original window: the client
// area is the outer size less these.
constexpr int FrameWidth = 3;
constexpr int CaptionHeight = 19;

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
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return 0x10;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return 0x11;
    default: return 0;
  }
}

void setPoint(InputEvent& input, PicturePoint point) {
  input.x = point.x;
  input.y = point.y;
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

SdlPlatform::SdlPlatform(std::string_view programName)
    : program_(programName),
      backBuffer_(ClientWidth, ClientHeight, LightGrey),
      picture_(ClientWidth, ClientHeight, LightGrey),
      overlay_(ClientWidth, ClientHeight, LightGrey) {
  // Signals keep their usual meaning: a terminal's Ctrl+C or a kill ends the
  // program instead of arriving as a close request.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // The software renderer draws into the window system's own framebuffer;
  // otherwise SDL would load a graphics stack to find out whether it is any
  // faster, and to draw through it.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::cerr << program_ << ": no display can be used: " << SDL_GetError() << '\n';
    return;
  }
  // Game controllers are welcome but not needed: without them the keyboard plays.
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
  // The back buffer is the desktop's size, as the game expects of it, and
  // never smaller than the client area it is painted into.
  backBuffer_ = Surface(std::max(desktopWidth_, ClientWidth), std::max(desktopHeight_, ClientHeight),
                        LightGrey);
  settingsPath_ = displaySettingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
  settings_ = readDisplaySettings(settingsPath_);
  windowScale_ = chooseWindowScale();
  ready_ = true;
}

SdlPlatform::~SdlPlatform() {
  endPadScript();
  closePads();
  closeWindow(main_);
  if (ready_) SDL_Quit();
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

void SdlPlatform::rememberDisplay() {
  settings_.scale = main_.scale;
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

void SdlPlatform::presentMain() {
  if (!main_.window) return;
  if (views().empty()) {
    show(main_, picture_);
    return;
  }
  // The views are drawn onto a copy: the picture itself stays what the game
  // painted, so that closing a box shows the game again at once.
  overlay_ = picture_;
  drawViews(overlay_);
  show(main_, overlay_);
}

void SdlPlatform::presentModal(const Modal& modal) {
  if (modal.window == &main_) {
    presentMain();
    return;
  }
  Surface picture(modal.window->width, modal.window->height, LightGrey);
  modal.view->draw(picture);
  show(*modal.window, picture);
}

bool SdlPlatform::createMainWindow(std::string_view title, int outerWidth, int outerHeight,
                                   WindowProcedure procedure) {
  if (!ready_ || main_.window) return false;
  const int width = outerWidth - 2 * FrameWidth;
  const int height = outerHeight - 2 * FrameWidth - CaptionHeight;
  if (width <= 0 || height <= 0) return false;
  std::string name(title);
  if (!openWindow(main_, name.c_str(), width, height, 0)) return false;
  picture_ = Surface(width, height, LightGrey);
  overlay_ = picture_;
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

namespace {

// Copies the back buffer's rows that differ into the picture; true when any did.
bool takeChangedRows(const Surface& from, Surface& to) {
  const int width = std::min(from.width(), to.width());
  const int height = std::min(from.height(), to.height());
  const size_t bytes = static_cast<size_t>(width) * sizeof(Colour);
  bool changed = false;
  for (int y = 0; y < height; ++y) {
    const Colour* source = from.pixels().data() + static_cast<size_t>(y) * from.width();
    Colour* target = to.pixels().data() + static_cast<size_t>(y) * to.width();
    if (std::memcmp(source, target, bytes) == 0) continue;
    std::memcpy(target, source, bytes);
    changed = true;
  }
  return changed;
}

}  // namespace

// The game composes a frame every few ticks whether or not anything moved; a
// frame like the one shown is not sent to the window again.
void SdlPlatform::paint() {
  const bool changed = takeChangedRows(backBuffer_, picture_);
  if (changed || exposed_ || !views().empty()) presentMain();
  exposed_ = false;
}

void SdlPlatform::startTimer(uint32_t periodMs) {
  periodMs_ = std::max<uint32_t>(periodMs, 1);
  nextTimer_ = SDL_GetTicks64() + periodMs_;
  startTimerState();
}

uint32_t SdlPlatform::tickCount() { return SDL_GetTicks(); }

int64_t SdlPlatform::secondsNow() { return static_cast<int64_t>(std::time(nullptr)); }

int SdlPlatform::runMessageLoop() {
  int code = 0;
  while (!takeQuit(code)) pump(nullptr);
  return code;
}

void SdlPlatform::pump(const Modal* modal) {
  runPadScript();
  paintIfInvalidated();
  int timeout = -1;
  if (timerRunning()) {
    const uint64_t now = SDL_GetTicks64();
    timeout = now >= nextTimer_ ? 0 : static_cast<int>(nextTimer_ - now);
  }
  SDL_Event event;
  const bool got = timeout < 0 ? SDL_WaitEvent(&event) != 0
                               : SDL_WaitEventTimeout(&event, timeout) != 0;
  if (got) {
    handle(event, modal);
    // Input that follows the answer of a box belongs to whatever is below it.
    while (!(modal && modal->view->finished()) && SDL_PollEvent(&event)) handle(event, modal);
  }
  if (modal && viewChanged_) {
    viewChanged_ = false;
    presentModal(*modal);
  }
  paintIfInvalidated();
  // One period, one message: a late period is not made up by a burst, and
  // the next one is counted from now when more than a period was missed.
  if (timerRunning()) {
    const uint64_t now = SDL_GetTicks64();
    if (now >= nextTimer_) {
      nextTimer_ += periodMs_;
      if (nextTimer_ <= now) nextTimer_ = now + periodMs_;
      deliver({MessageType::Timer, 1, 0});
      paintIfInvalidated();
    }
  }
}

void SdlPlatform::handle(const SDL_Event& event, const Modal* modal) {
  if (event.type == SDL_WINDOWEVENT) {
    const auto& window = event.window;
    if (main_.window && window.windowID == main_.id) {
      fitFrameToDesktop();
      if (window.event == SDL_WINDOWEVENT_EXPOSED || window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        exposed_ = true;
        invalidate();
        presentMain();
      }
      // While a box or dialog is open the main window is disabled and its
      // close box does nothing.
      if (window.event == SDL_WINDOWEVENT_CLOSE && !modal) {
        if (deliver({MessageType::SysCommand, ScClose, 0})) destroyMainWindow();
      }
    } else if (modal && modal->ownWindowDialog && window.windowID == modal->window->id) {
      if (window.event == SDL_WINDOWEVENT_EXPOSED) viewChanged_ = true;
      if (window.event == SDL_WINDOWEVENT_CLOSE) {
        modal->ownWindowDialog->cancel();
        viewChanged_ = true;
      }
    }
    return;
  }
  // The last window's close arrives as a window event above as well; the
  // quit event itself asks nothing more.
  if (event.type == SDL_QUIT) return;
  if (event.type >= SDL_CONTROLLERAXISMOTION && event.type <= SDL_CONTROLLERDEVICEREMAPPED) {
    handlePad(event, modal);
    return;
  }
  if ((event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) && isFullScreenKey(event)) {
    if (event.type == SDL_KEYDOWN && !event.key.repeat) setFullScreen(!main_.fullScreen);
    return;
  }
  if (modal) {
    handleForView(event, *modal);
  } else {
    handleForWindow(event);
  }
}

void SdlPlatform::handleForWindow(const SDL_Event& event) {
  if (!main_.window) return;
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Keys with Alt held are the window system's, not the game's.
      if (event.key.keysym.mod & KMOD_ALT) return;
      const uint32_t key = virtualKey(event.key.keysym);
      if (key == 0) return;
      const uint32_t repeat = event.type == SDL_KEYDOWN && event.key.repeat != 0 ? KeyRepeatBit : 0;
      deliver({event.type == SDL_KEYDOWN ? MessageType::KeyDown : MessageType::KeyUp, key, repeat,
               modifiersHeld()});
      return;
    }
    case SDL_MOUSEMOTION: {
      const PicturePoint at = pictureAt(main_, event.motion.x, event.motion.y);
      deliver({MessageType::MouseMove, 0, makePoint(at.x, at.y), modifiersHeld()});
      return;
    }
    case SDL_MOUSEBUTTONDOWN: {
      const PicturePoint at = pictureAt(main_, event.button.x, event.button.y);
      const uint32_t point = makePoint(at.x, at.y);
      if (event.button.button == SDL_BUTTON_LEFT) {
        deliver({MessageType::LeftButtonDown, 0, point, modifiersHeld()});
      } else if (event.button.button == SDL_BUTTON_RIGHT) {
        deliver({MessageType::RightButtonDown, 0, point, modifiersHeld()});
      }
      return;
    }
    default:
      return;
  }
}

void SdlPlatform::handleForView(const SDL_Event& event, const Modal& modal) {
  const Window& window = *modal.window;
  InputEvent input;
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (event.key.windowID != window.id) return;
      input.kind = event.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
      input.key = virtualKey(event.key.keysym);
      if (input.key == 0) return;
      modal.view->handle(input);
      break;
    case SDL_TEXTINPUT:
      if (event.text.windowID != window.id) return;
      for (const char* c = event.text.text; *c != '\0' && !modal.view->finished(); ++c) {
        if (*c < 0x20 || *c > 0x7E) continue;  // printable ASCII only
        input.kind = InputEvent::Kind::Character;
        input.character = *c;
        modal.view->handle(input);
      }
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.windowID != window.id) return;
      input.kind = InputEvent::Kind::MouseMove;
      setPoint(input, pictureAt(window, event.motion.x, event.motion.y));
      modal.view->handle(input);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.windowID != window.id) return;
      if (event.button.button != SDL_BUTTON_LEFT && event.button.button != SDL_BUTTON_RIGHT) return;
      input.kind = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::MouseDown
                                                     : InputEvent::Kind::MouseUp;
      setPoint(input, pictureAt(window, event.button.x, event.button.y));
      input.rightButton = event.button.button == SDL_BUTTON_RIGHT;
      modal.view->handle(input);
      break;
    default:
      return;
  }
  viewChanged_ = true;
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
    default: return std::nullopt;
  }
}

}  // namespace

// A pad's presses reach a box or dialog as its keys, and the main window as
// the key messages the keyboard sends.
void SdlPlatform::deliverPadKeys(const std::vector<InputEvent>& events, const Modal* modal) {
  for (const InputEvent& event : events) {
    if (modal) {
      modal->view->handle(event);
      viewChanged_ = true;
    } else if (main_.window) {
      deliver({event.kind == InputEvent::Kind::KeyDown ? MessageType::KeyDown : MessageType::KeyUp,
               event.key, 0, modifier::Pad});
    }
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

void SdlPlatform::runModal(const Modal& modal) {
  const bool overMain = modal.window == &main_;
  if (overMain) pushView(modal.view);
  const bool typing = SDL_IsTextInputActive();
  SDL_StartTextInput();
  struct Restore {
    SdlPlatform& layer;
    bool overMain;
    bool typing;
    ~Restore() {
      if (overMain) layer.popView();
      if (!typing) SDL_StopTextInput();
      layer.presentMain();
    }
  } restore{*this, overMain, typing};
  presentModal(modal);
  while (!modal.view->finished()) pump(&modal);
}

BoxAnswer SdlPlatform::messageBox(std::string_view text, std::string_view caption,
                                  BoxButtons buttons) {
  if (!main_.window) {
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
  MessageBoxView box(std::string(text), std::string(caption), buttons, main_.width, main_.height);
  Modal modal{&box, &main_, nullptr};
  runModal(modal);
  return box.answer();
}

int SdlPlatform::runDialog(const DialogTemplate& dialog, DialogProcedure& procedure) {
  if (!main_.window) return runDialogWindow(dialog, procedure, nullptr);
  DialogView view(dialog, procedure, main_.width, main_.height);
  view.start();
  Modal modal{&view, &main_, nullptr};
  runModal(modal);
  return view.result();
}

int SdlPlatform::runDialogWindow(const DialogTemplate& dialog, DialogProcedure& procedure,
                                 const Bitmap* icon) {
  if (!ready_) return IdCancel;
  // The view knows its own size; the window is made to fit it exactly.
  DialogView probe(dialog, procedure, 0, 0);
  const int width = std::max(probe.pixelWidth(), 1);
  const int height = std::max(probe.pixelHeight(), 1);
  Window window;
  if (!openWindow(window, dialog.caption.c_str(), width, height, SDL_WINDOW_BORDERLESS)) {
    return IdCancel;
  }
  struct Close {
    SdlPlatform& layer;
    Window& window;
    ~Close() { layer.closeWindow(window); }
  } close{*this, window};

  if (icon && icon->width > 0 && icon->height > 0 &&
      icon->pixels.size() >= static_cast<size_t>(icon->width) * static_cast<size_t>(icon->height)) {
    std::vector<Colour> pixels = icon->pixels;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.data(), icon->width, icon->height, 32, icon->width * 4, SDL_PIXELFORMAT_RGB888);
    if (surface) {
      SDL_SetWindowIcon(window.window, surface);
      SDL_FreeSurface(surface);
    }
  }

  DialogView view(dialog, procedure, width, height);
  view.start();
  if (view.finished()) return view.result();
  SDL_ShowWindow(window.window);
  SDL_RaiseWindow(window.window);
  Modal modal{&view, &window, &view};
  runModal(modal);
  return view.result();
}

}  // namespace platform::sdl
