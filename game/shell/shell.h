// The game shell: start-up, the window procedure, the tick, input and game
// states, the menu screen and the cheat and level dialog.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/progress/progress.h"
#include "game/shell/aids.h"
#include "game/shell/bindings.h"
#include "game/shell/game_sound.h"
#include "game/shell/replay.h"
#include "game/shell/screen_view.h"
#include "game/simulation/tick.h"
#include "game/shell/undo.h"
#include "game/world/rect.h"
#include "game/world/report.h"
#include "game/world/world.h"
#include "platform/platform.h"

namespace zandrix {

constexpr const char* WindowTitle = "Zandrix  (press F1 for help)";
constexpr int WindowOuterWidth = 650;
constexpr int WindowOuterHeight = 530;

// The next push H has marked in a goal-mode level: the crate's cell and the
// way it goes (0 left, 1 right, 2 up, 3 down).
struct EditorSession;

struct HintMark {
  bool shown = false;
  int32_t level = 0;
  int cell = 0;
  int direction = 0;
};

// The attempt R threw away, for undo to bring back: the world as it stood,
// its undo record and its replay.
struct CollectionIndex;

struct TakenBackRestart {
  std::unique_ptr<World> world;
  PushHistory history;
  ReplayRecorder recorder;
};

// Levels held in memory that play in place of the collection's files of
// their numbers: the puzzles of a file the player opened, the level the
// editor test-plays. They keep nothing of the player's: a passed one writes
// neither the save slot nor the progress.
struct BuiltLevels {
  std::map<int32_t, std::shared_ptr<const World>> levels;
  // The levels are the whole game: one of another number cannot be loaded
  // (the puzzles of an opened file, which are numbered from 1).
  bool only = false;
  // The built level n, or null.
  const World* find(int32_t n) const;
  // Whether the level the world plays is one of them.
  bool plays(const World& world) const;
  // The titles of an opened file's puzzles, by number; none for the others.
  std::map<int32_t, std::string> titles;
  std::string titleOf(int32_t n) const;
};

// What every handler of the shell works on: the one World and the layer the
// program runs on, handed down from runGame, and the play aids in force.
struct Shell {
  World& world;
  platform::Platform& layer;
  PlayAids aids{};
  // The player's keys and pad buttons, read from the layer's kept settings.
  Bindings bindings = defaultBindings();
  PushHistory history{};
  ReplayRecorder recorder{};
  // The replay playing in the window, if one is.
  std::optional<ReplayPlayback> playback{};
  // The menu box the keys have highlighted, a MenuRow; NoMenuFocus until a
  // key moves over the boxes, so that a mouse player sees the plain menu.
  int menuFocus = NoMenuFocus;
  static constexpr int NoMenuFocus = -1;
  HintMark hint{};
  std::unique_ptr<TakenBackRestart> beforeRestart{};
  // A choice just changed (the speed), shown over the play view for a while.
  std::string notice{};
  int noticeTicks = 0;
  // The saved game stood at start but could not be read or opened (a cut
  // save that could not be put back): it is kept as it is, a passed level
  // does not save over it, and "Save" asks first.
  bool slotKeptUnread = false;
  // What follows each box or dialog the layer shows, innermost last: the
  // game never waits for an answer, it goes on from here when one comes.
  std::vector<std::function<void(int answer)>> awaiting{};
  // The screens open over play, innermost last (game/shell/screen_view.h),
  // and those closed during the current call, destroyed once it is over.
  std::vector<std::unique_ptr<ScreenView>> screens{};
  std::vector<std::unique_ptr<ScreenView>> closedScreens{};
  // Whether the layer was last told that Tab is the game's; none before.
  std::optional<bool> tabToldGames{};
  // The collection's levels, catalogue and pictures, once the select or the
  // ending has read them (game/shell/screens.h).
  std::shared_ptr<CollectionIndex> collection{};
  // The level whose title was shown last as it started, and for how many
  // more ticks it shows.
  std::optional<LevelKey> introduced{};
  int introTicks = 0;
  // The attempt's moves and pushes as the status line shows them.
  AttemptTally tally{};
  // Starts the launcher the installed layout names, set by the program
  // through GameStart::shellMade; none where the game has no launcher to go
  // back to (the page: closing its window brings the choice back).
  std::function<bool()> openLauncher{};
  // The World of a run the shell started, which it keeps alive (a shell made
  // by a test over a World of its own keeps none).
  std::shared_ptr<World> ownedWorld{};
  GameSound sound{};
  BuiltLevels built{};
  // The level editor's session, kept while its test play runs.
  std::shared_ptr<EditorSession> editor{};
};

// What happens once a box is answered, or once a step that may have asked
// for one is over.
using BoxFollowUp = std::function<void(platform::BoxAnswer)>;
using Then = std::function<void()>;

// Asks the layer for a box; `then` runs with the answer, at once when the
// layer answers at once. askPaused keeps the world standing still while the
// box is open (paused, and as it was afterwards).
void ask(Shell& shell, std::string_view text, std::string_view caption,
         platform::BoxButtons buttons, BoxFollowUp then = {});
void askPaused(Shell& shell, std::string_view text, std::string_view caption,
               platform::BoxButtons buttons, BoxFollowUp then = {});
// Asks the layer for a dialog with the given procedure, which the follow-up
// keeps alive until the dialog has ended.
void showDialog(Shell& shell, const platform::DialogTemplate& dialog,
                std::shared_ptr<platform::DialogProcedure> procedure);
// The answer of the innermost box or dialog open, from the layer.
void answerRequest(Shell& shell, int answer);

// Start-up, message loop and shut-down on the given layer; returns the exit
// code. The single-instance rule is the caller's (the program entry).
int runGame(platform::Platform& layer, std::optional<uint32_t> seed = std::nullopt);

// How a run begins besides the layer: the seed, the collection folder's name
// for the replays it records, and a replay to play first (its level checked).
struct GameStart {
  std::optional<uint32_t> seed;
  std::string collection;
  std::optional<Replay> replay;
  std::string replayName;
  // A file of Sokoban puzzles in the plain-text notation to play instead of
  // the collection (--open FILE).
  std::string openFile;
  // Given the shell once it is made, so that a program can read what it
  // recorded after the run.
  std::function<void(std::shared_ptr<Shell>)> shellMade;
  // Opens the level select over the first level (`zandrix --select`).
  bool openSelect = false;
  // The World to play in; a new one when none is given (a test hands its own).
  std::shared_ptr<World> world;
};
int runGame(platform::Platform& layer, GameStart start);
// The start of a run without its loop, for a layer whose loop is driven from
// outside (the page): the shell is playing once this returns (null when the
// window could not be made), and the run is over once the layer's quit is
// posted; then endGame.
std::shared_ptr<Shell> startGame(platform::Platform& layer, GameStart start);
void endGame(platform::Platform& layer);

// Tells the layer whether Tab is the game's in what now shows: everywhere
// but in play with no box open. Called once a message or an answer is handled.
void tellWhereTabGoes(Shell& shell);

// The label of a menu row as the menu draws it, for a screen reader.
std::string menuRowLabel(const Shell& shell, int row);

// The window procedure; true lets the layer go on with default processing.
// Input messages are decoded here, once, into an InputEvent.
bool windowProcedure(Shell& shell, const platform::Message& message);

// The handlers of the window procedure.
void onTimer(Shell& shell);
void onEscape(Shell& shell);
void gameInput(Shell& shell, const platform::InputEvent& event);
void menuInput(Shell& shell, const platform::InputEvent& event);
bool confirmExit(Shell& shell);
// F2: assisted play and classic play in turn, said in a box and kept by the layer.
void switchClassicPlay(Shell& shell, Then then = {});
void showControls(Shell& shell, Then then = {});

// Loads level n; a level that cannot be loaded shows "Game over !" (ticks
// run while the box is open, over the empty world).
void loadLevelOrSayGameOver(Shell& shell, int32_t n, Then then = {});
// A save cut short between its renames that could not be rolled back: the
// old slot is still there to be put back, once the folder can be written.
void sayHalfCommittedSlot(Shell& shell, Then then = {});

// Reads the Sokoban puzzles of the file at path into the shell's built
// levels, drawn with the pictures of the collection's first goal-mode level,
// to be played from level 1 in assisted play. What cannot be played is said
// in a box; a file with nothing to play leaves the collection as it was.
void openPuzzleFile(Shell& shell, const std::string& path, Then then);

// The answer to a passed level, from the world as the tick passed it: a
// passed sprite level is kept in the save slot, and the passed menu is shown.
void answerLevelPassed(Shell& shell, World& passed);

// In assisted play, after the tick that passed a level: the level is solved
// in the collection's progress, and the attempt is its best when it is the
// better one (played again from the level's start to be measured and to
// prove it a winning replay). A progress that cannot be written is said in
// a box.
void keepProgressOfPassedLevel(Shell& shell);


// Leaving the menu: play resumes and the menu picture is replaced.
void leaveMenu(Shell& shell);

// The menu screen (false, drawing nothing, while neither the menu nor the
// pause is up) and the picture that replaces it when play resumes, drawn
// into a surface. The show functions draw into the layer's back buffer and
// have it shown; showPlayFrame composes the play view of the tick.
// focusedRow, a MenuRow or Shell::NoMenuFocus, is framed as the keys' choice.
// In assisted play the menu also offers the screens of assisted play.
bool drawMenu(platform::Surface& surface, World& world, int focusedRow = Shell::NoMenuFocus,
              bool assisted = false);
void leaveMenuRedraw(platform::Surface& surface);
// showMenu is false, drawing nothing, while neither the menu nor the pause is up.
bool showMenu(Shell& shell);
void showMenuLeft(Shell& shell);
void showPlayFrame(Shell& shell);

// H in assisted play (game/shell/hint.cpp): the next push of a win from the
// position as it stands, marked on its crate over the play view until a
// crate moves, or a box when the position can no longer be won.
void showHint(Shell& shell, Then then = {});
void hintAfterTick(Shell& shell);
void drawHint(platform::Surface& surface, const Shell& shell);

// A click on the play view of an assisted goal-mode level walks the player
// to the cell by a shortest way, or pushes a crate beside the player one
// cell (game/shell/click_walk.cpp); true when the click was the walk's.
bool walkToClick(Shell& shell, int x, int y);

// The quality and speed of assisted play (game/shell/play_choices.cpp):
// applied at the start and when assisted play is switched on or off, [ and ]
// step the speed, the menu's quality box raises the quality by a click and
// lowers it by a right click; each kept by the layer.
uint32_t tickPeriodMs(Shell& shell);
void applyPlayChoices(Shell& shell);
void restartTimerAtSpeed(Shell& shell);
bool speedKey(Shell& shell, const platform::InputEvent& event);
void raiseQuality(Shell& shell);
void lowerQuality(Shell& shell);
void noticeAfterTick(Shell& shell);
void drawNotice(platform::Surface& surface, const Shell& shell);

// The player's bindings as the layer keeps them: read once at the start,
// kept whenever the remapping screen changes one.
void readBindings(Shell& shell);
void keepBindings(Shell& shell);
// The remapping screen (game/shell/remap_screen.cpp) over play or the menu.
void openRemapScreen(Shell& shell);

// The cheat and level dialog, modal, from the menu.
void openCheatDialog(Shell& shell);

// The game's sound (game/shell/sound.cpp). startSound asks the layer for
// the kept settings and its device; soundAfterTick plays what the tick's
// events sound like (in assisted play also the steps, a push's scrape once a
// cell and each collection's own tune); soundKey answers the keys of mute,
// softer and louder (M, - and + unless the player bound others), keeps the
// choice with the layer and is true for them.
void startSound(Shell& shell);
void soundAfterTick(Shell& shell);
bool soundKey(Shell& shell, const platform::InputEvent& event);
void playSound(Shell& shell, audio::Sound sound);
void soundForMenuClick(Shell& shell);
void soundForMenuShown(Shell& shell);
void soundForUndo(Shell& shell, bool redo);
void soundForHelp(Shell& shell);

// A dialog field read as a decimal integer: leading blanks, an optional sign,
// then digits up to the first other character; no digits give 0. Values
// beyond the int range saturate.
int32_t decimalFieldValue(std::string_view text);

}  // namespace zandrix
