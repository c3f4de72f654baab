#include "platform/win32/win32_platform.h"

#include <windows.h>

#include <algorithm>
#include <ctime>
#include <optional>
#include <string>

#include "platform/files/files.h"
#include "platform/gui/input.h"
#include "platform/files/windows/wide.h"
#include "platform/sdl/display_settings.h"
#include "platform/sdl/scale.h"
#include "platform/win32/dialog_template.h"

namespace platform::win32 {

namespace {

constexpr UINT_PTR GameTimer = 1;
constexpr UINT PadPollMs = 30;  // the game's tick
constexpr DWORD WindowStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD FullScreenStyle = WS_POPUP;
constexpr UINT DpiChanged = 0x02E0;  // WM_DPICHANGED, unknown to older headers
constexpr int DefaultDpi = 96;

HINSTANCE instance() { return GetModuleHandleW(nullptr); }

HWND windowOf(void* handle) { return static_cast<HWND>(handle); }

LRESULT CALLBACK mainWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* layer = reinterpret_cast<Win32Platform*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!layer) return DefWindowProcW(window, message, wParam, lParam);
  return layer->handleMessage(window, message, wParam, lParam);
}

// The back buffer's pixels are 0x00RRGGBB, which is the byte order of a
// 32-bit device-independent bitmap; a negative height makes it top-down.
BITMAPINFO bitmapInfoFor(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

// The top rows of the buffer are described as a bitmap of their own: a part
// of a top-down bitmap is counted from its bottom by some systems and from
// its top by others.
void copyTopRows(HDC context, const std::vector<Colour>& pixels, int sourceWidth, int width,
                 int height) {
  const BITMAPINFO info = bitmapInfoFor(sourceWidth, height);
  SetDIBitsToDevice(context, 0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                    static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
}

// The picture at its placement, the rest of the area black. Each pixel
// becomes a whole square of scale x scale: no smoothing.
void showScaled(HDC context, const std::vector<Colour>& pixels, int sourceWidth, int width,
                int height, const sdl::Placement& placement, const RECT& area) {
  const int shownWidth = placement.scale * width;
  const int shownHeight = placement.scale * height;
  if (placement.scale == 1 && placement.left == 0 && placement.top == 0) {
    copyTopRows(context, pixels, sourceWidth, width, height);
  } else {
    const BITMAPINFO info = bitmapInfoFor(sourceWidth, height);
    SetStretchBltMode(context, COLORONCOLOR);
    StretchDIBits(context, placement.left, placement.top, shownWidth, shownHeight, 0, 0, width,
                  height, pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
  }
  const auto black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  const LONG right = placement.left + shownWidth;
  const LONG bottom = placement.top + shownHeight;
  const RECT borders[] = {{area.left, area.top, area.right, placement.top},
                          {area.left, bottom, area.right, area.bottom},
                          {area.left, placement.top, placement.left, bottom},
                          {right, placement.top, area.right, bottom}};
  for (const RECT& border : borders) {
    if (border.right > border.left && border.bottom > border.top) FillRect(context, &border, black);
  }
}

// The pixel density of a window, and the frame around a client area at it:
// the per-monitor interfaces where the system has them (they are looked up,
// as older systems lack them), the system's density otherwise.
using DpiForWindow = UINT(WINAPI*)(HWND);
using AdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

FARPROC user32Function(const char* name) {
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  return user32 ? GetProcAddress(user32, name) : nullptr;
}

UINT dpiOf(HWND window) {
  static const auto dpiForWindow = reinterpret_cast<DpiForWindow>(
      reinterpret_cast<void*>(user32Function("GetDpiForWindow")));
  const UINT dpi = dpiForWindow ? dpiForWindow(window) : 0;
  return dpi > 0 ? dpi : DefaultDpi;
}

RECT outerRectFor(int clientWidth, int clientHeight, DWORD style, UINT dpi) {
  static const auto adjustForDpi = reinterpret_cast<AdjustForDpi>(
      reinterpret_cast<void*>(user32Function("AdjustWindowRectExForDpi")));
  RECT rect{0, 0, clientWidth, clientHeight};
  if (!adjustForDpi || !adjustForDpi(&rect, style, FALSE, 0, dpi)) {
    AdjustWindowRectEx(&rect, style, FALSE, 0);
  }
  return rect;
}

MONITORINFO monitorOf(HWND window) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  HMONITOR monitor = window ? MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST)
                            : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  if (!monitor || !GetMonitorInfoW(monitor, &info)) {
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    info.rcMonitor = screen;
    info.rcWork = screen;
  }
  return info;
}

// ZANDRIX_SCALE, as on Linux, before the scale of the last run.
std::optional<int> askedScale() {
  wchar_t value[16] = {};
  const DWORD length = GetEnvironmentVariableW(L"ZANDRIX_SCALE", value, 16);
  if (length == 0 || length >= 16) return std::nullopt;
  return sdl::parseScale(windows::narrow(value));
}

constexpr size_t MaxSettingsSize = 4096;

// Only a small regular file: the settings are read before the window opens,
// while the single-copy lock is held.
sdl::DisplaySettings readSettings(const std::string& path) {
  if (path.empty()) return {};
  std::string whyNot;
  const std::optional<std::string> text = platform::readWholeFile(path, MaxSettingsSize, whyNot);
  if (!text) return {};
  return sdl::parseDisplaySettings(*text);
}

sdl::DisplaySettings settingsToKeep(bool fullScreen, int scale, const SoundSettings& sound,
                                    bool assistedPlay, const PlaySettings& play) {
  sdl::DisplaySettings settings;
  settings.fullScreen = fullScreen;
  settings.scale = scale;
  settings.sound = sound;
  settings.assistedPlay = assistedPlay;
  settings.play = play;
  return settings;
}

bool writeSettings(const std::string& path, const sdl::DisplaySettings& settings) {
  if (path.empty()) return false;
  const std::wstring folder = windows::widen(path.substr(0, path.rfind('\\')));
  if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
    return false;
  }
  ReplacingFile file = ReplacingFile::open(path);
  if (!file.isOpen()) return false;
  const std::string text = sdl::formatDisplaySettings(settings);
  return file.write(text.data(), text.size()) == text.size() && file.commit();
}

// --- Dialogs run by the system's dialog manager -------------------------------

class SystemDialog : public DialogHandle {
 public:
  SystemDialog(const DialogTemplate& dialog, DialogProcedure& procedure, HICON icon)
      : template_(dialog), procedure_(procedure), icon_(icon) {}

  bool isChecked(int id) const override { return IsDlgButtonChecked(window_, id) == BST_CHECKED; }
  void setChecked(int id, bool checked) override {
    CheckDlgButton(window_, id, checked ? BST_CHECKED : BST_UNCHECKED);
  }
  std::string text(int id, size_t maxChars) const override {
    std::wstring buffer(maxChars + 1, L'\0');
    const int length = GetDlgItemTextW(window_, id, buffer.data(), static_cast<int>(buffer.size()));
    buffer.resize(static_cast<size_t>(std::max(length, 0)));
    std::string result = windows::narrow(buffer);
    if (result.size() > maxChars) result.resize(maxChars);
    return result;
  }
  void setText(int id, std::string_view text) override {
    SetDlgItemTextW(window_, id, windows::widen(text).c_str());
  }
  void end(int result) override {
    ended_ = true;
    EndDialog(window_, result);
  }

  INT_PTR handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  void start();
  void drawPicture(const DRAWITEMSTRUCT& item) const;

  const DialogTemplate& template_;
  DialogProcedure& procedure_;
  HICON icon_;
  bool ended_ = false;
  HWND window_ = nullptr;
};

void SystemDialog::start() {
  for (const ControlTemplate& control : template_.controls) {
    if (control.kind == ControlKind::EditField) {
      SendDlgItemMessageW(window_, control.id, EM_LIMITTEXT, EditFieldLimit, 0);
    }
  }
  if (icon_) {
    SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
  }
  procedure_.onInit(*this);
}

void SystemDialog::drawPicture(const DRAWITEMSTRUCT& item) const {
  const int index = static_cast<int>(item.CtlID) - FirstPictureId;
  if (index < 0 || static_cast<size_t>(index) >= template_.controls.size()) return;
  const Bitmap* picture = template_.controls[static_cast<size_t>(index)].picture;
  if (!picture || picture->width <= 0 || picture->height <= 0 ||
      picture->pixels.size() < static_cast<size_t>(picture->width) * static_cast<size_t>(picture->height)) {
    return;
  }
  // The picture in the control's corner, as a bitmap static shows it: at its
  // own size at 96 dpi; at a higher dpi, where the dialog's units grow, by
  // the whole factor of the dpi over 96, each of its pixels a square.
  const BITMAPINFO info = bitmapInfoFor(picture->width, picture->height);
  const int scale = std::max(1, static_cast<int>(dpiOf(item.hwndItem)) / DefaultDpi);
  if (scale == 1) {
    SetDIBitsToDevice(item.hDC, item.rcItem.left, item.rcItem.top, static_cast<DWORD>(picture->width),
                      static_cast<DWORD>(picture->height), 0, 0, 0, static_cast<UINT>(picture->height),
                      picture->pixels.data(), &info, DIB_RGB_COLORS);
    return;
  }
  StretchDIBits(item.hDC, item.rcItem.left, item.rcItem.top, picture->width * scale, picture->height * scale, 0,
                0, picture->width, picture->height, picture->pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

INT_PTR SystemDialog::handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      window_ = window;
      start();
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const int notification = HIWORD(wParam);
      if (notification != BN_CLICKED || ended_) return FALSE;
      // Esc and the close box arrive as IDCANCEL, Enter with no push button
      // focused and none the default as IDOK; the procedure decides.
      procedure_.onCommand(*this, id);
      return TRUE;
    }
    case WM_DRAWITEM:
      drawPicture(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    default:
      return FALSE;
  }
}

INT_PTR CALLBACK dialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) SetWindowLongPtrW(window, DWLP_USER, lParam);
  auto* dialog = reinterpret_cast<SystemDialog*>(GetWindowLongPtrW(window, DWLP_USER));
  if (!dialog) return FALSE;
  return dialog->handle(window, message, wParam, lParam);
}

int runSystemDialog(const DialogTemplate& dialog, DialogProcedure& procedure, HWND owner,
                    bool ownWindow, HICON icon) {
  const std::vector<uint32_t> bytes = buildDialogTemplate(dialog, ownWindow);
  SystemDialog handle(dialog, procedure, icon);
  const INT_PTR result = DialogBoxIndirectParamW(
      instance(), reinterpret_cast<const DLGTEMPLATE*>(bytes.data()), owner, dialogProcedure,
      reinterpret_cast<LPARAM>(&handle));
  return result < 0 ? IdCancel : static_cast<int>(result);
}

// The icon of a window of its own, from a picture (all of it opaque).
HICON iconFrom(const Bitmap& picture) {
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() < static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height)) {
    return nullptr;
  }
  std::vector<uint32_t> opaque(picture.pixels.begin(),
                               picture.pixels.begin() + picture.width * picture.height);
  for (uint32_t& pixel : opaque) pixel |= 0xFF000000u;
  HBITMAP colour = CreateBitmap(picture.width, picture.height, 1, 32, opaque.data());
  // An all-zero mask: every pixel of the colour bitmap shows.
  const std::vector<uint8_t> maskBits(static_cast<size_t>((picture.width + 15) / 16 * 2) *
                                          static_cast<size_t>(picture.height),
                                      0);
  HBITMAP mask = CreateBitmap(picture.width, picture.height, 1, 1, maskBits.data());
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmColor = colour;
  info.hbmMask = mask;
  HICON icon = colour && mask ? CreateIconIndirect(&info) : nullptr;
  if (colour) DeleteObject(colour);
  if (mask) DeleteObject(mask);
  return icon;
}

// The layer polls the pads on a timer of the thread, not of a window, so that
// the launcher's dialog and the system's boxes get their keys too.
Win32Platform* padPoller = nullptr;

void CALLBACK padTimerTick(HWND, UINT, UINT_PTR, DWORD) {
  if (padPoller) padPoller->pollPads();
}

// Whether the window in front is one of this thread's: the game's, a box or
// dialog over it, or the launcher's dialog.
bool inFront() {
  HWND front = GetForegroundWindow();
  return front && GetWindowThreadProcessId(front, nullptr) == GetCurrentThreadId();
}

// A key sent to the control with the focus in a system box or dialog, which
// the dialog manager takes as it takes the keyboard's.
void postKeyToFocus(const InputEvent& event) {
  HWND focus = GetFocus();
  if (!focus) focus = GetActiveWindow();
  if (!focus) return;
  const bool down = event.kind == InputEvent::Kind::KeyDown;
  const UINT scan = MapVirtualKeyW(event.key, 0 /* MAPVK_VK_TO_VSC */);
  LPARAM lParam = 1 | (static_cast<LPARAM>(scan & 0xFF) << 16);
  if (!down) lParam |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
  PostMessageW(focus, down ? WM_KEYDOWN : WM_KEYUP, event.key, lParam);
}

// The modifier keys held as the message was sent, as the input event carries them.
uint32_t modifiersHeld() {
  uint32_t bits = 0;
  if (GetKeyState(VK_SHIFT) < 0) bits |= modifier::Shift;
  if (GetKeyState(VK_CONTROL) < 0) bits |= modifier::Control;
  if (GetKeyState(VK_MENU) < 0) bits |= modifier::Alt;
  return bits;
}

}  // namespace

std::string displaySettingsPath() {
  wchar_t folder[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableW(L"APPDATA", folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  return windows::narrow(folder) + "\\Zandrix\\display";
}

bool bringRunningGameToFront() {
  HWND window = FindWindowW(windows::widen(WindowClassName).c_str(), nullptr);
  if (!window) return false;
  if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
  // The system lets a program just started by the player give the
  // foreground away; when it does not, the taskbar button flashes instead.
  SetForegroundWindow(window);
  return true;
}

// The back buffer is the desktop's size, as the game expects of it, and
// never smaller than the client area it is painted into.
Win32Platform::Win32Platform()
    : backBuffer_(std::max(GetSystemMetrics(SM_CXSCREEN), ClientWidth),
                  std::max(GetSystemMetrics(SM_CYSCREEN), ClientHeight), LightGrey) {
  const sdl::DisplaySettings settings = readSettings(displaySettingsPath());
  soundSettings_ = settings.sound;
  assistedPlay_ = settings.assistedPlay;
  playSettings_ = settings.play;
  // Without XInput the keyboard and the mouse play, and nothing is polled.
  if (pads_.available() && !padPoller) {
    padTimer_ = SetTimer(nullptr, 0, PadPollMs, padTimerTick);
    if (padTimer_ != 0) padPoller = this;
  }
}

void Win32Platform::pollPads() {
  const bool box = modalDepth_ > 0 || !window_;
  const std::vector<InputEvent> events =
      pads_.poll(box ? PadTarget::View : PadTarget::Window, inFront());
  for (const InputEvent& event : events) {
    if (box) {
      postKeyToFocus(event);
    } else {
      // Whole, as one Input message: the game's bindings read the button.
      InputEvent input = event;
      input.modifiers |= modifier::Pad;
      deliver(inputMessage(input));
    }
  }
}

void Win32Platform::keepPlaySettings(const PlaySettings& settings) {
  playSettings_ = settings;
  writeSettings(displaySettingsPath(),
                settingsToKeep(fullScreen_, scale_, soundSettings_, assistedPlay_, playSettings_));
}

void Win32Platform::keepAssistedPlay(bool assisted) {
  assistedPlay_ = assisted;
  const std::string path = displaySettingsPath();
  writeSettings(path, settingsToKeep(fullScreen_, scale_, soundSettings_, assistedPlay_, playSettings_));
}

// Kept with the display settings; a folder that cannot be written only
// forgets them.
void Win32Platform::keepSoundSettings(const SoundSettings& settings) {
  soundSettings_ = settings;
  const std::string path = displaySettingsPath();
  writeSettings(path, settingsToKeep(fullScreen_, scale_, soundSettings_, assistedPlay_, playSettings_));
}

Win32Platform::~Win32Platform() {
  if (padTimer_ != 0) KillTimer(nullptr, padTimer_);
  if (padPoller == this) padPoller = nullptr;
  sound_.reset();
  if (window_) DestroyWindow(windowOf(window_));
  if (classRegistered_) UnregisterClassW(windows::widen(WindowClassName).c_str(), instance());
}

bool Win32Platform::startSound(int sampleRate, SoundSource source) {
  if (sound_) return false;
  sound_ = WaveOut::open(sampleRate, std::move(source));
  return sound_ != nullptr;
}

bool Win32Platform::createMainWindow(std::string_view title, int outerWidth, int outerHeight,
                                     WindowProcedure procedure) {
  if (window_) return false;
  const std::wstring className = windows::widen(WindowClassName);
  if (!classRegistered_) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = mainWindowProcedure;
    windowClass.hInstance = instance();
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow;
    // The program's own icon (resource 1) for the caption and the taskbar.
    windowClass.hIcon = LoadIconW(instance(), MAKEINTRESOURCEW(1));
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    windowClass.lpszClassName = className.c_str();
    if (!RegisterClassW(&windowClass)) return false;
    classRegistered_ = true;
  }
  attachWindow(std::move(procedure));
  const RECT work = monitorOf(nullptr).rcWork;
  HWND window = CreateWindowExW(0, className.c_str(), windows::widen(title).c_str(), WindowStyle,
                                work.left, work.top, outerWidth, outerHeight, nullptr, nullptr,
                                instance(), this);
  if (!window) {
    detachWindow();
    return false;
  }
  window_ = window;
  windowLeft_ = work.left;
  windowTop_ = work.top;
  settingsPath_ = displaySettingsPath();
  const sdl::DisplaySettings settings = readSettings(settingsPath_);
  startFullScreen_ = settings.fullScreen;
  // The largest whole scale whose window fits the work area, in the
  // monitor's own pixels; no larger than the one asked for or last used.
  const RECT frame = outerRectFor(0, 0, WindowStyle, dpiOf(window));
  const std::optional<int> asked = askedScale();
  scale_ = sdl::startingScale(work.right - work.left, work.bottom - work.top,
                              frame.right - frame.left, frame.bottom - frame.top, pictureWidth_,
                              pictureHeight_, asked ? asked : settings.scale)
               .scale;
  // Centred on its monitor's work area, where Windows programs open; a
  // window larger than the work area keeps to its top-left corner.
  const RECT outer = outerRectFor(scale_ * pictureWidth_, scale_ * pictureHeight_, WindowStyle, dpiOf(window));
  windowLeft_ = work.left + std::max<LONG>(0, ((work.right - work.left) - (outer.right - outer.left)) / 2);
  windowTop_ = work.top + std::max<LONG>(0, ((work.bottom - work.top) - (outer.bottom - outer.top)) / 2);
  fitWindowToScale();
  return true;
}

void Win32Platform::showMainWindow() {
  if (!window_) return;
  if (startFullScreen_) setFullScreen(true);
  ShowWindow(windowOf(window_), SW_SHOW);
  UpdateWindow(windowOf(window_));
}

void Win32Platform::destroyMainWindow() {
  if (window_) DestroyWindow(windowOf(window_));
}

void Win32Platform::fitWindowToScale() {
  HWND window = windowOf(window_);
  const RECT outer =
      outerRectFor(scale_ * pictureWidth_, scale_ * pictureHeight_, WindowStyle, dpiOf(window));
  SetWindowPos(window, nullptr, windowLeft_, windowTop_, outer.right - outer.left,
               outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void Win32Platform::coverMonitor() {
  HWND window = windowOf(window_);
  const RECT screen = monitorOf(window).rcMonitor;
  SetWindowPos(window, HWND_TOP, screen.left, screen.top, screen.right - screen.left,
               screen.bottom - screen.top, SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
}

// Full screen is the window without its frame over the whole monitor it is
// on; the window comes back where it was, at its own scale.
void Win32Platform::setFullScreen(bool fullScreen) {
  if (!window_ || fullScreen_ == fullScreen) return;
  HWND window = windowOf(window_);
  const LONG_PTR visible = GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE;
  if (fullScreen) {
    RECT outer{};
    if (GetWindowRect(window, &outer)) {
      windowLeft_ = outer.left;
      windowTop_ = outer.top;
    }
    SetWindowLongPtrW(window, GWL_STYLE, static_cast<LONG_PTR>(FullScreenStyle) | visible);
    fullScreen_ = true;
    coverMonitor();
  } else {
    SetWindowLongPtrW(window, GWL_STYLE, static_cast<LONG_PTR>(WindowStyle) | visible);
    fullScreen_ = false;
    fitWindowToScale();
  }
  InvalidateRect(window, nullptr, FALSE);
  rememberDisplay();
}

void Win32Platform::rememberDisplay() {
  // Unwritable settings cost only the mode of the next start.
  writeSettings(settingsPath_, settingsToKeep(fullScreen_, scale_, soundSettings_, assistedPlay_, playSettings_));
}

// F11, and Enter with Alt held, belong to the layer. The Enter of an
// Alt+Enter may be let go of after Alt: its release is the layer's too. A
// held key repeats its press; only the first one switches.
bool Win32Platform::handleFullScreenKey(unsigned message, uintptr_t wParam, intptr_t lParam) {
  const bool press = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  const bool repeated = (lParam & (1 << 30)) != 0;
  const bool altHeld = (lParam & (1 << 29)) != 0;
  if (wParam == VK_F11) {
    if (press) {
      swallowF11Up_ = true;
      if (!repeated) setFullScreen(!fullScreen_);
      return true;
    }
    const bool swallowed = swallowF11Up_;
    swallowF11Up_ = false;
    return swallowed;
  }
  if (wParam != VK_RETURN) return false;
  if (press) {
    if (message != WM_SYSKEYDOWN || !altHeld) return false;
    swallowReturnUp_ = true;
    if (!repeated) setFullScreen(!fullScreen_);
    return true;
  }
  const bool swallowed = swallowReturnUp_;
  swallowReturnUp_ = false;
  return swallowed;
}

// The mouse arrives in the client area's pixels; the picture lies in it as
// paint() placed it.
uint32_t Win32Platform::pictureAt(intptr_t lParam) const {
  RECT client{};
  GetClientRect(windowOf(window_), &client);
  const sdl::Placement placement =
      sdl::placeCentred(client.right, client.bottom, pictureWidth_, pictureHeight_);
  const int x = static_cast<int16_t>(lParam & 0xFFFF);
  const int y = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
  const sdl::PicturePoint at = sdl::toPicture(placement, x, y, pictureWidth_, pictureHeight_);
  return makePoint(at.x, at.y);
}

void Win32Platform::invalidate() {
  if (window_) InvalidateRect(windowOf(window_), nullptr, FALSE);
}

void Win32Platform::paint() {
  if (!window_) return;
  RECT client{};
  GetClientRect(windowOf(window_), &client);
  const int width = std::min(pictureWidth_, backBuffer_.width());
  const int height = std::min(pictureHeight_, backBuffer_.height());
  const sdl::Placement placement = sdl::placeCentred(client.right, client.bottom, width, height);
  HDC context = static_cast<HDC>(paintContext_);
  const bool own = context == nullptr;
  if (own) context = GetDC(windowOf(window_));
  if (width > 0 && height > 0) {
    showScaled(context, backBuffer_.pixels(), backBuffer_.width(), width, height, placement, client);
  }
  if (own) ReleaseDC(windowOf(window_), context);
}

void Win32Platform::startTimer(uint32_t periodMs) {
  if (!window_) return;
  // The system's timer message is never queued twice: a late one is not made up.
  SetTimer(windowOf(window_), GameTimer, std::max<uint32_t>(periodMs, USER_TIMER_MINIMUM), nullptr);
  startTimerState();
}

void Win32Platform::stopTimer() {
  if (window_) KillTimer(windowOf(window_), GameTimer);
  LoopBackend::stopTimer();
}

int Win32Platform::runMessageLoop() {
  MSG message{};
  BOOL got;
  while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
    if (got == -1) return 0;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

void Win32Platform::postQuit(int code) {
  LoopBackend::postQuit(code);
  PostQuitMessage(code);
}

uint32_t Win32Platform::tickCount() { return GetTickCount(); }

int64_t Win32Platform::secondsNow() { return static_cast<int64_t>(std::time(nullptr)); }

BoxAnswer Win32Platform::messageBox(std::string_view text, std::string_view caption,
                                    BoxButtons buttons) {
  const ModalOpen open(modalDepth_);
  const UINT style = (buttons == BoxButtons::YesNo ? MB_YESNO : MB_OK) | MB_APPLMODAL;
  const int answer = MessageBoxW(windowOf(window_), windows::widen(text).c_str(),
                                 windows::widen(caption).c_str(), style);
  if (buttons == BoxButtons::Ok) return BoxAnswer::Ok;
  return answer == IDYES ? BoxAnswer::Yes : BoxAnswer::No;
}

int Win32Platform::runDialog(const DialogTemplate& dialog, DialogProcedure& procedure) {
  const ModalOpen open(modalDepth_);
  return runSystemDialog(dialog, procedure, windowOf(window_), window_ == nullptr, nullptr);
}

int Win32Platform::runDialogWindow(const DialogTemplate& dialog, DialogProcedure& procedure,
                                   const Bitmap* icon) {
  const ModalOpen open(modalDepth_);
  HICON windowIcon = icon ? iconFrom(*icon) : nullptr;
  const int result = runSystemDialog(dialog, procedure, nullptr, true, windowIcon);
  if (windowIcon) DestroyIcon(windowIcon);
  return result;
}

intptr_t Win32Platform::handleMessage(void* handle, unsigned message, uintptr_t wParam,
                                     intptr_t lParam) {
  // Messages arrive while CreateWindowEx is still under way.
  HWND window = windowOf(handle);
  window_ = window;
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paintState{};
      HDC context = BeginPaint(window, &paintState);
      paintContext_ = context;
      paint();
      paintContext_ = nullptr;
      EndPaint(window, &paintState);
      return 0;
    }
    case WM_TIMER:
      if (wParam == GameTimer) deliver({MessageType::Timer, static_cast<uint32_t>(wParam), 0});
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
      if (handleFullScreenKey(message, wParam, lParam)) return 0;
      deliver({message == WM_KEYDOWN ? MessageType::KeyDown : MessageType::KeyUp,
               static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam) & KeyRepeatBit,
               modifiersHeld()});
      return 0;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      if (handleFullScreenKey(message, wParam, lParam)) return 0;
      return DefWindowProcW(window, message, wParam, lParam);
    case WM_SYSCHAR:
      // The Enter of Alt+Enter would otherwise ring as a menu key nobody has.
      if (wParam == '\r') return 0;
      return DefWindowProcW(window, message, wParam, lParam);
    case WM_MOUSEMOVE:
      deliver({MessageType::MouseMove, 0, pictureAt(lParam), modifiersHeld()});
      return 0;
    case WM_LBUTTONDOWN:
      deliver({MessageType::LeftButtonDown, 0, pictureAt(lParam), modifiersHeld()});
      return 0;
    case WM_RBUTTONDOWN:
      deliver({MessageType::RightButtonDown, 0, pictureAt(lParam), modifiersHeld()});
      return 0;
    case DpiChanged: {
      // On a monitor of another density the picture keeps its scale in that
      // monitor's pixels; only the frame changes.
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      if (fullScreen_) {
        coverMonitor();
      } else if (suggested) {
        windowLeft_ = suggested->left;
        windowTop_ = suggested->top;
        fitWindowToScale();
      }
      return 0;
    }
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE && !deliver({MessageType::SysCommand, ScClose, 0})) return 0;
      return DefWindowProcW(window, message, wParam, lParam);
    case WM_DESTROY:
      KillTimer(window, GameTimer);
      if (!fullScreen_) {
        RECT outer{};
        if (GetWindowRect(window, &outer)) {
          windowLeft_ = outer.left;
          windowTop_ = outer.top;
        }
      }
      rememberDisplay();
      deliver({MessageType::Destroy, 0, 0});
      detachWindow();
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      window_ = nullptr;
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace platform::win32
