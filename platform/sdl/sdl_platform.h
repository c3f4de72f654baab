// The layer on a real window (SDL2): the client area is shown at an integer
// scale, boxes and dialogs are drawn over it by the layer's own views. F11
// and Alt+Enter switch the main window between a window and full screen;
// the game never sees those keys.
#pragma once

#include <map>
#include <vector>

#include "platform/gui/pad_keys.h"
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/modal.h"
#include "platform/loop_backend.h"
#include "platform/sdl/display_settings.h"
#include "platform/sdl/scale.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;
struct _SDL_GameController;
typedef struct _SDL_GameController SDL_GameController;

namespace platform::sdl {

class SdlPlatform : public LoopBackend {
 public:
  // The program's name opens its messages on stderr.
  explicit SdlPlatform(std::string_view programName);
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  // False when no display could be used (the reason is on stderr).
  bool hasDisplay() const { return ready_; }

  bool createMainWindow(std::string_view title, int outerWidth, int outerHeight,
                        WindowProcedure procedure) override;
  void showMainWindow() override;
  void destroyMainWindow() override;
  Surface& backBuffer() override { return backBuffer_; }
  void paint() override;
  void startTimer(uint32_t periodMs) override;
  int runMessageLoop() override;
  uint32_t tickCount() override;
  int64_t secondsNow() override;
  BoxAnswer messageBox(std::string_view text, std::string_view caption,
                       BoxButtons buttons) override;
  int runDialog(const DialogTemplate& dialog, DialogProcedure& procedure) override;
  int runDialogWindow(const DialogTemplate& dialog, DialogProcedure& procedure,
                      const Bitmap* icon) override;

 private:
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
  // A view that takes the input: over the main window, or in a window of its
  // own (then the close box cancels it).
  struct Modal {
    ModalView* view = nullptr;
    Window* window = nullptr;
    DialogView* ownWindowDialog = nullptr;
  };

  bool openWindow(Window& window, const char* title, int width, int height, uint32_t flags);
  void closeWindow(Window& window);
  void show(Window& window, const Surface& picture);
  void presentMain();
  void presentModal(const Modal& modal);

  // Waits for input or the next timer period and handles what came.
  void pump(const Modal* modal);
  void handle(const SDL_Event& event, const Modal* modal);
  void handleForWindow(const SDL_Event& event);
  void handleForView(const SDL_Event& event, const Modal& modal);
  void runModal(const Modal& modal);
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
  // The window lost what it showed: the next paint sends the picture again
  // even when the game drew nothing new.
  bool exposed_ = true;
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
  Surface backBuffer_;
  Surface picture_;
  Surface overlay_;
  Window main_;
  uint32_t periodMs_ = 30;
  uint64_t nextTimer_ = 0;
  bool viewChanged_ = false;
  // The game controllers plugged in, by instance; the first that sends
  // input plays, the others are ignored until it is pulled out.
  std::map<int32_t, SDL_GameController*> pads_;
  int32_t playingPad_ = -1;
  PadKeys padKeys_;
};

}  // namespace platform::sdl
