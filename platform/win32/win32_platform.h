// The layer on the real Windows interfaces: a window of class
// "Zandrix_Param", the system's timer, its message boxes and its dialog
// manager running dialogs from templates built in memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/loop_backend.h"
#include "platform/win32/wave_out.h"
#include "platform/win32/xinput_pads.h"

namespace platform::win32 {

// The window class of the game; a window of it means a copy is running.
constexpr const char* WindowClassName = "Zandrix_Param";

// Brings the window of a running copy of the game to the front, restoring
// it when minimised; false when there is none.
bool bringRunningGameToFront();

// %APPDATA%\Zandrix\display; empty when the system names no such folder.
std::string displaySettingsPath();

class Win32Platform : public LoopBackend {
 public:
  Win32Platform();
  ~Win32Platform() override;
  Win32Platform(const Win32Platform&) = delete;
  Win32Platform& operator=(const Win32Platform&) = delete;

  bool createMainWindow(std::string_view title, int outerWidth, int outerHeight,
                        WindowProcedure procedure) override;
  void showMainWindow() override;
  void destroyMainWindow() override;
  Surface& backBuffer() override { return backBuffer_; }
  void invalidate() override;
  void paint() override;
  void startTimer(uint32_t periodMs) override;
  void stopTimer() override;
  int runMessageLoop() override;
  void postQuit(int code) override;
  uint32_t tickCount() override;
  int64_t secondsNow() override;
  // The system's own box and dialog, answered before these return.
  std::optional<BoxAnswer> showBox(std::string_view text, std::string_view caption,
                                   BoxButtons buttons) override {
    return messageBox(text, caption, buttons);
  }
  std::optional<int> showDialog(const DialogTemplate& dialog, DialogProcedure& procedure) override {
    return runDialog(dialog, procedure);
  }
  BoxAnswer messageBox(std::string_view text, std::string_view caption, BoxButtons buttons);
  int runDialog(const DialogTemplate& dialog, DialogProcedure& procedure);
  int runDialogWindow(const DialogTemplate& dialog, DialogProcedure& procedure,
                      const Bitmap* icon) override;
  bool startSound(int sampleRate, SoundSource source) override;
  SoundSettings soundSettings() override { return soundSettings_; }
  // Kept with the display settings in %APPDATA%\Zandrix\display.
  void keepSoundSettings(const SoundSettings& settings) override;
  bool assistedPlay() override { return assistedPlay_; }
  void keepAssistedPlay(bool assisted) override;
  PlaySettings playSettings() override { return playSettings_; }
  void keepPlaySettings(const PlaySettings& settings) override;

  // The system's messages for the main window, from its window procedure.
  intptr_t handleMessage(void* window, unsigned message, uintptr_t wParam, intptr_t lParam);

  // Reads the game controllers and hands their keys on, to the game's
  // window or, while a box or dialog of the system is open, to it.
  void pollPads();

 private:
  // Counts the boxes and dialogs open, for the pads to know where keys go.
  struct ModalOpen {
    explicit ModalOpen(int& depth) : depth_(depth) { ++depth_; }
    ~ModalOpen() { --depth_; }
    ModalOpen(const ModalOpen&) = delete;
    ModalOpen& operator=(const ModalOpen&) = delete;
    int& depth_;
  };

  // F11, and Enter with Alt held, switch between the window and the full
  // screen; true when the key was one of them.
  bool handleFullScreenKey(unsigned message, uintptr_t wParam, intptr_t lParam);
  void setFullScreen(bool fullScreen);
  // The window's outer size and place for the picture at its scale, on the
  // window's own monitor and at that monitor's pixel density.
  void fitWindowToScale();
  void coverMonitor();
  void rememberDisplay();
  uint32_t pictureAt(intptr_t lParam) const;

  void* window_ = nullptr;       // HWND
  void* paintContext_ = nullptr;  // HDC of the WM_PAINT under way
  bool classRegistered_ = false;
  Surface backBuffer_;
  int pictureWidth_ = ClientWidth;
  int pictureHeight_ = ClientHeight;
  int scale_ = 1;
  bool fullScreen_ = false;
  bool swallowReturnUp_ = false;
  bool swallowF11Up_ = false;
  int windowLeft_ = 0;  // where the window was before the full screen
  int windowTop_ = 0;
  bool startFullScreen_ = false;  // as the last run ended
  std::string settingsPath_;
  SoundSettings soundSettings_;
  bool assistedPlay_ = true;
  PlaySettings playSettings_{};
  std::unique_ptr<WaveOut> sound_;
  int modalDepth_ = 0;
  XInputPads pads_;
  uintptr_t padTimer_ = 0;  // the thread's timer that polls the pads; 0: none
};

}  // namespace platform::win32
