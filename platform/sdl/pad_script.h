// A test hook of the test builds: virtual game controllers, attached through
// SDL's virtual-joystick API and driven by a script file that a test writes
// while the game runs. The real window then sees them as it sees any pad.
// Without ZANDRIX_PAD_TEST_HOOK (release builds) this does nothing.
#pragma once

namespace platform::sdl {

// Reads the lines added to the file named by ZANDRIX_TEST_PAD since the last
// call and carries them out; each line is
//   attach                a new virtual pad, numbered 1, 2, ... in order
//   N press BUTTON        a south east west north back start up down left right
//                         leftshoulder rightshoulder
//   N release BUTTON
//   N stick X Y           the left stick, -32768 ... 32767 each
//   N detach              pulled out
// Lines that make no sense are skipped. A program this one starts (the
// launcher starts the game) follows a script of its own, the same name with
// ".next" added, so that it does not play the lines meant for this one again.
void runPadScript();

// How long the layer may wait for an event: while a script is followed, no
// longer than a tick, since nothing of the system wakes it when a line is
// added (a dialog with no timer would otherwise wait for ever). -1: no limit.
int padScriptWait(int timeoutMs);

// The virtual pads go with the layer.
void endPadScript();

}  // namespace platform::sdl
