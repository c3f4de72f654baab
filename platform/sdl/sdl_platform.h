// The layer on a real window (SDL2): the client area is shown at an integer
// scale, boxes and dialogs are drawn over it by the layer's own views. F11
// and Alt+Enter switch the main window between a window and full screen;
// the game never sees those keys.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <map>

#include "platform/gui/modal.h"
#include "platform/gui/pad_keys.h"
#include "platform/view_loop.h"
#include "platform/sdl/display_settings.h"
#include "platform/sdl/scale.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;
struct _SDL_GameController;
typedef struct _SDL_GameController SDL_GameController;

namespace platform::sdl {

// The class of every window of ours: the name of the installed desktop entry.
constexpr const char* DesktopWindowClass = "org.zandrix.zandrix";

// One picture of the window's icon: size x size pixels, row by row,
// 0xAARRGGBB.
struct WindowIcon {
  int size = 0;
  std::vector<uint32_t> pixels;
};

class SdlPlatform : public ViewLoop {
 public:
  // The program's name opens its messages on stderr.
  // muted: silent for this run (--mute), whatever the kept settings say.
  explicit SdlPlatform(std::string_view programName, bool muted = false);
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  // False when no display could be used (the reason is on stderr).
  bool hasDisplay() const { return ready_; }

  // The main window's icon in every size given, for the window system to
  // pick from (the title bar's, the task switcher's); set before the window
  // opens.
  void setWindowIcons(std::vector<WindowIcon> icons) { windowIcons_ = std::move(icons); }

  bool createMainWindow(std::string_view title, int outerWidth, int outerHeight,
                        WindowProcedure procedure) override;
  void showMainWindow() override;
  void paint() override;
  void destroyMainWindow() override;
  int64_t secondsNow() override;
  bool startSound(int sampleRate, SoundSource source) override;
  SoundSettings soundSettings() override;
  void keepSoundSettings(const SoundSettings& settings) override;
  bool assistedPlay() override { return settings_.assistedPlay; }
  void keepAssistedPlay(bool assisted) override;
  PlaySettings playSettings() override { return settings_.play; }
  void keepPlaySettings(const PlaySettings& settings) override;

 protected:
  uint64_t nowMs() const override;
  void takeInput(int timeoutMs, const Modal* modal) override;
  void showMain(const Surface& picture) override;
  void showDialogWindow(const Surface& picture) override;
  bool openDialogWindow(std::string_view caption, int width, int height,
                        const Bitmap* icon) override;
  void revealDialogWindow() override;
  void closeDialogWindow() override;
  std::optional<BoxAnswer> boxWithoutWindow(std::string_view text, std::string_view caption,
                                            BoxButtons buttons) override;
  bool startTyping() override;
  void stopTyping(bool wasTyping) override;

 private:
  static void fillSound(void* self, uint8_t* stream, int length);
  std::vector<WindowIcon> windowIcons_;
  void keepSettings();
  struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    uint32_t id = 0;
    int width = 0;  // in picture pixels
    int height = 0;
    int scale = 1;  // in a window; full screen takes the largest that fits
    bool fullScreen = false;
  };

  bool openWindow(Window& window, const char* title, int width, int height, uint32_t flags);
  void closeWindow(Window& window);
  void show(Window& window, const Surface& picture);
  // The window the open view takes its input in.
  const Window& windowOf(const Modal& modal) const;

  void handle(const SDL_Event& event, const Modal* modal);
  void handleWindowEvent(const SDL_Event& event, const Modal* modal);
  // The event as our input, in the window's picture coordinates; nothing
  // for events of another window and keys the game never sees.
  std::optional<InputEvent> inputOf(const SDL_Event& event, const Window& window) const;
  void handleTyped(const SDL_Event& event, const Modal& modal);
  void handlePad(const SDL_Event& event, const Modal* modal);
  void deliverPadKeys(const std::vector<InputEvent>& events, const Modal* modal);
  void closePads();
  int chooseWindowScale();
  bool isFullScreenKey(const SDL_Event& event);
  void setFullScreen(bool fullScreen);
  void rememberDisplay();
  void fitFrameToDesktop();
  PicturePoint pictureAt(const Window& window, int x, int y) const;

  std::string program_;
  bool ready_ = false;
  int desktopWidth_ = 0;
  int desktopHeight_ = 0;
  int usableWidth_ = 0;
  int usableHeight_ = 0;
  int windowScale_ = 1;
  std::string settingsPath_;
  DisplaySettings settings_;
  bool settingsUnwritable_ = false;
  bool swallowReturnUp_ = false;
  bool frameFitted_ = false;
  Window main_;
  bool mutedForRun_ = false;
  bool openSoundDevice();

  SoundSource sound_;
  int soundRate_ = 0;
  uint32_t soundDevice_ = 0;  // 0: none open
  // Sound asked for before the game's first frame opens after it. A frame of
  // the game is one a paint shows in the main window, or a dialog's window:
  // what the main window shows as it opens or is exposed before the first
  // paint is its grey face.
  bool soundWaiting_ = false;
  bool frameShown_ = false;
  bool painting_ = false;
  void gameFrameShown();
  // The dialogs' own windows, innermost last.
  std::vector<std::unique_ptr<Window>> dialogWindows_;
  // The game controllers plugged in, by instance; the first that sends
  // input plays, the others are ignored until it is pulled out.
  std::map<int32_t, SDL_GameController*> pads_;
  int32_t playingPad_ = -1;
  PadKeys padKeys_;
};

}  // namespace platform::sdl
