#include "platform/web/web_platform.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <utility>

#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#define ZANDRIX_PAGE_CALLS EMSCRIPTEN_KEEPALIVE
#else
#define ZANDRIX_PAGE_CALLS
#endif

#include "platform/sound_settings.h"
#include "platform/web/page.h"

namespace platform::web {

namespace {

// What the page pulls its sound from, once the game has started it.
struct PageSound {
  SoundSource source;
  std::vector<int16_t> samples;
};

PageSound& pageSound() {
  static PageSound sound;
  return sound;
}

// The browser tells nothing when a pad's button changes: while one is
// connected the loop looks at least this often, a frame of the display.
constexpr int PadPollMs = 16;
// What the page reads of its pads: up to four, four fields each.
constexpr int PadSlots = 4;
constexpr int PadFields = 4;
// The modifier keys the page may report.
constexpr uint32_t PageModifiers = modifier::Shift | modifier::Control | modifier::Alt;

int clampTo(int value, int size) { return std::clamp(value, 0, std::max(size, 1) - 1); }

PageEvent nextPageEvent() {
  int32_t fields[7] = {};
  PageEvent event;
  if (zandrix_web_next_event(fields) == 0) return event;
  event.kind = static_cast<PageEvent::Kind>(fields[0]);
  event.key = static_cast<uint32_t>(fields[1]);
  event.x = fields[2];
  event.y = fields[3];
  event.rightButton = fields[4] != 0;
  event.modifiers = static_cast<uint32_t>(fields[5]) & PageModifiers;
  event.repeat = fields[6] != 0;
  return event;
}

}  // namespace

// The page has no desktop; the back buffer is the client area's size.
WebPlatform::WebPlatform(bool steppedClock)
    : ViewLoop(ClientWidth, ClientHeight), stepped_(steppedClock) {}

WebPlatform::~WebPlatform() = default;

uint64_t WebPlatform::nowMs() const {
  if (stepped_) return steppedClock_;
  return static_cast<uint64_t>(zandrix_web_now());
}

// The canvas is drawn only when the picture changed, and only its changed rows.
void WebPlatform::present(const Surface& picture) {
  if (unshown_) return;
  const RowRange rows = shown_.show(picture);
  if (rows.empty()) return;
  const size_t first = static_cast<size_t>(rows.first) * static_cast<size_t>(picture.width());
  const size_t end = static_cast<size_t>(rows.end) * static_cast<size_t>(picture.width());
  canvasRows_.resize(end - first);
  const Colour* pixels = picture.pixels().data();
  // 0x00RRGGBB to the bytes R, G, B, A in memory (little endian).
  for (size_t i = first; i < end; ++i) {
    const uint32_t pixel = pixels[i];
    canvasRows_[i - first] =
        0xFF000000u | ((pixel & 0xFFu) << 16) | (pixel & 0xFF00u) | ((pixel >> 16) & 0xFFu);
  }
  zandrix_web_present(reinterpret_cast<const uint8_t*>(canvasRows_.data()), picture.width(), picture.height(),
                      rows.first, rows.end);
}

bool WebPlatform::createMainWindow(std::string_view /*title*/, int outerWidth, int outerHeight,
                                   WindowProcedure procedure) {
  return openMainPicture(outerWidth, outerHeight, std::move(procedure));
}

void WebPlatform::showMainWindow() { presentMain(); }

void WebPlatform::destroyMainWindow() {
  if (!windowAttached()) return;
  deliver({MessageType::Destroy, 0, 0});
  detachWindow();
}

int64_t WebPlatform::secondsNow() { return static_cast<int64_t>(std::time(nullptr)); }

// The page calls for a round when something came: nothing here waits.
void WebPlatform::takeInput(int /*timeoutMs*/, const Modal* modal) {
  if (keeping()) return;
  handReplayOver(modal);
  readPads(modal);
  const int width = modal ? modal->width : picture().width();
  const int height = modal ? modal->height : picture().height();
  while (!inputMovesOn(modal)) {
    const PageEvent event = nextPageEvent();
    if (event.kind == PageEvent::Kind::None) break;
    if (event.kind == PageEvent::Kind::Close) {
      handleClose(modal);
    } else if (event.kind == PageEvent::Kind::LetGo) {
      letGoOfThePad(modal);
    } else if (event.kind == PageEvent::Kind::Replay) {
      replayWaiting_ = true;
      // The choice of collections (the one dialog of its own window here)
      // gives way: the replay names the collection to open.
      if (modal && modal->ownWindowDialog && !replayHanded) modal->ownWindowDialog->cancel();
    } else {
      handleInput(inputOf(event, width, height), modal);
    }
  }
  handReplayOver(modal);
}

// A replay never starts under an open box: it waits until the box is answered.
void WebPlatform::handReplayOver(const Modal* modal) {
  if (!replayWaiting_ || modal || !replayHanded || !windowAttached()) return;
  replayWaiting_ = false;
  replayHanded();
}

bool WebPlatform::takeReplayMark() {
  const bool waiting = replayWaiting_;
  replayWaiting_ = false;
  return waiting;
}

bool WebPlatform::offerDownload(std::string_view path) {
  const std::string file(path);
  const size_t separator = file.find_last_of("/\\");
  const std::string name = separator == std::string::npos ? file : file.substr(separator + 1);
  return zandrix_web_offer_download(file.c_str(), name.c_str()) != 0;
}

void WebPlatform::readPads(const Modal* modal) {
  int32_t fields[PadSlots * PadFields] = {};
  zandrix_web_gamepads(fields, PadSlots);
  const PadTarget target = modal ? PadTarget::View : PadTarget::Window;
  padConnected_ = false;
  for (int slot = 0; slot < PadSlots; ++slot) {
    const int32_t* pad = fields + slot * PadFields;
    std::optional<PadState> state;
    if (pad[0] != 0) state = padStateOfStandardLayout(static_cast<uint32_t>(pad[1]), pad[2], pad[3]);
    padConnected_ = padConnected_ || state.has_value();
    deliverPadKeys(pads_.reading(slot, state, target), modal);
  }
}

// As if the playing pad were pulled out: once the page has the player's
// attention again, a button still held presses anew.
void WebPlatform::letGoOfThePad(const Modal* modal) {
  if (pads_.playing() < 0) return;
  deliverPadKeys(pads_.reading(pads_.playing(), std::nullopt, modal ? PadTarget::View : PadTarget::Window),
                 modal);
}

// A pad's presses reach a box or dialog as its keys, and the main window as
// the keyboard's key messages marked as the pad's.
void WebPlatform::deliverPadKeys(const std::vector<InputEvent>& events, const Modal* modal) {
  for (InputEvent input : events) {
    if (!modal) {
      if (!windowAttached()) return;
      input.modifiers |= modifier::Pad;
    }
    handleInput(input, modal);
  }
}

InputEvent WebPlatform::inputOf(const PageEvent& event, int width, int height) {
  InputEvent input;
  input.x = clampTo(event.x, width);
  input.y = clampTo(event.y, height);
  input.rightButton = event.rightButton;
  input.modifiers = event.modifiers;
  switch (event.kind) {
    case PageEvent::Kind::KeyDown:
    case PageEvent::Kind::KeyUp:
      input.kind = event.kind == PageEvent::Kind::KeyDown ? InputEvent::Kind::KeyDown
                                                          : InputEvent::Kind::KeyUp;
      input.key = event.key;
      input.repeat = event.kind == PageEvent::Kind::KeyDown && event.repeat;
      break;
    case PageEvent::Kind::Character:
      input.kind = InputEvent::Kind::Character;
      // Anything beyond ASCII is no character of ours.
      input.character = event.key <= 0x7F ? static_cast<char>(event.key) : '\0';
      break;
    case PageEvent::Kind::MouseMove:
      input.kind = InputEvent::Kind::MouseMove;
      break;
    case PageEvent::Kind::MouseDown:
      input.kind = InputEvent::Kind::MouseDown;
      break;
    case PageEvent::Kind::MouseUp:
      input.kind = InputEvent::Kind::MouseUp;
      break;
    default:
      // No event of ours: a key without a code, which is dropped.
      input.kind = InputEvent::Kind::KeyDown;
      input.key = 0;
      break;
  }
  return input;
}

void WebPlatform::passTime() {
  if (keeping()) return;
  if (stepped_) {
    deliverSteppedPeriods();
  } else {
    deliverDueTimer();
  }
}

bool WebPlatform::pageRound(int& code) {
  takeKeptAnswers();
  return runRound(code);
}

int WebPlatform::msUntilPageRound() const {
  if (keeping()) return -1;
  // The stepped clock moves only when the page asks.
  int wait = stepped_ ? -1 : msUntilTimer();
  if (padConnected_ && (wait < 0 || wait > PadPollMs)) wait = PadPollMs;
  return wait;
}

void WebPlatform::whenKept(KeptProcedure done) {
  const int ticket = nextTicket_++;
  const int started = keepFiles ? keepFiles(ticket) : 0;
  if (started <= 0) {
    if (done) done(true);
    return;
  }
  keeps_.push_back({ticket, started, true, std::move(done)});
}

// Each answer counts for its keep; a keep whose stores have all answered
// tells the game, in the order the keeps began.
void WebPlatform::takeKeptAnswers() {
  int32_t ticket = 0;
  for (int kept = zandrix_web_take_kept(&ticket); kept >= 0; kept = zandrix_web_take_kept(&ticket)) {
    for (Keep& keep : keeps_) {
      if (keep.ticket != ticket || keep.unanswered <= 0) continue;
      --keep.unanswered;
      keep.kept = keep.kept && kept == 1;
      break;
    }
  }
  while (!keeps_.empty() && keeps_.front().unanswered <= 0) {
    Keep keep = std::move(keeps_.front());
    keeps_.erase(keeps_.begin());
    if (keep.done) keep.done(keep.kept);
  }
}

void WebPlatform::afterRound() {
  answerStateRequest();
  if (afterMessages) afterMessages();
}

// Each period the page asks for moves the clock first and then delivers one
// timer message when the timer runs, as the headless program's clock does.
void WebPlatform::deliverSteppedPeriods() {
  while (zandrix_web_take_period() != 0) {
    steppedClock_ += periodMs();
    if (timerRunning()) deliverTimer();
  }
}

void WebPlatform::deliverPeriodsUnshown(int count) {
  if (!stepped_) return;
  unshown_ = true;
  for (int i = 0; i < count; ++i) {
    steppedClock_ += periodMs();
    if (timerRunning()) deliverTimer();
  }
  unshown_ = false;
}

void WebPlatform::answerStateRequest() {
  if (zandrix_web_state_wanted() == 0) return;
  const std::string state = stateReporter ? stateReporter() : std::string("{}");
  zandrix_web_state_ready(state.c_str());
}

// The launcher and the game run in one program here: the game's sound takes
// over from the launcher's.
bool WebPlatform::startSound(int sampleRate, SoundSource source) {
  if (sampleRate <= 0 || !source) return false;
  pageSound().source = std::move(source);
  zandrix_web_sound(sampleRate);
  return true;
}

SoundSettings WebPlatform::soundSettings() {
  const int kept = zandrix_web_sound_settings();
  if (kept < 0 || kept > 9) return {};
  return {kept / 2, kept % 2 == 1};
}

void WebPlatform::keepSoundSettings(const SoundSettings& settings) {
  zandrix_web_keep_sound(settings.volume, settings.muted ? 1 : 0);
}

bool WebPlatform::assistedPlay() { return zandrix_web_play_setting() != 0; }

void WebPlatform::keepAssistedPlay(bool assisted) { zandrix_web_keep_play_setting(assisted ? 1 : 0); }

PlaySettings WebPlatform::playSettings() {
  const int kept = zandrix_web_choices();
  PlaySettings settings;
  // The page's storage is outside input like any file: at most a buffer's
  // worth is taken, and the game reads each line of it as it reads the
  // settings file's (a line that makes no sense is passed over).
  char lines[4096];
  const int length = zandrix_web_bindings(lines, static_cast<int>(sizeof lines));
  if (length > 0 && length < static_cast<int>(sizeof lines)) settings.bindings.assign(lines, static_cast<size_t>(length));
  if (kept < 0) return settings;
  const int quality = kept / 1000 - 1;
  if (quality >= 0 && quality <= 16) settings.quality = quality;
  for (int speed : PlaySpeeds)
    if (kept % 1000 == speed) settings.speedPercent = speed;
  return settings;
}

void WebPlatform::announce(std::string_view text) { zandrix_web_announce(std::string(text).c_str()); }

void WebPlatform::tabIsGames(bool games) { zandrix_web_tab_is_games(games ? 1 : 0); }

void WebPlatform::keepPlaySettings(const PlaySettings& settings) {
  zandrix_web_keep_choices(settings.quality.value_or(-1), settings.speedPercent);
  zandrix_web_keep_bindings(settings.bindings.c_str());
}

}  // namespace platform::web

extern "C" ZANDRIX_PAGE_CALLS int16_t* zandrix_web_mix(int frames) {
  platform::web::PageSound& sound = platform::web::pageSound();
  // A page asks for a few thousand samples at most; anything else is no
  // request of ours.
  if (!sound.source || frames <= 0 || frames > 16384) return nullptr;
  sound.samples.assign(static_cast<size_t>(frames), 0);
  sound.source(sound.samples.data(), sound.samples.size());
  return sound.samples.data();
}
