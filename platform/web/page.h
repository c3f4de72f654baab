// What the page's script offers the layer (web/zandrix-library.js).
#pragma once

#include <cstdint>

extern "C" {
// Shows rows firstRow..endRow-1 of a picture of width x height in the canvas,
// each pixel four bytes R, G, B, A as the canvas takes them; `rows` holds
// those rows alone. The canvas's other rows stay as it shows them already.
void zandrix_web_present(const uint8_t* rows, int width, int height, int firstRow, int endRow);
// Takes the oldest queued input event into kind, key, x, y, right button, the
// modifier keys (bits of platform::modifier) and the keyboard's auto-repeat
// mark; 0 when none is queued.
int zandrix_web_next_event(int32_t* fields);
// The page's monotonic clock in milliseconds.
double zandrix_web_now();
// Takes one timer period that the page asked for on the stepped clock.
int zandrix_web_take_period();
// Takes the page's request for the state; 1 when there was one.
int zandrix_web_state_wanted();
void zandrix_web_state_ready(const char* json);
// Reads the browser's game controllers into `slots` groups of four fields:
// connected, the pressed buttons of the standard layout as bits, and the left
// stick's x and y scaled to -32768 ... 32767. A slot without a pad reads as
// not connected.
void zandrix_web_gamepads(int32_t* fields, int slots);
}

extern "C" {
// Starts copying the files (names: one a line) of a collection's record from
// the browser's store into /COLLECTION/levels, removing those it does not
// keep; without names, every file the record keeps. The record "" is the
// collection's save slot. Without a store the page says so once.
void zandrix_web_load_slot(const char* collection, const char* record, const char* names);
// How many loads the browser has not finished.
int zandrix_web_loads_pending();
// Starts storing those files of a collection in the browser as one record,
// as they stand now; the answer comes under `ticket`. A store the browser
// did not confirm puts the files back as the record keeps them.
void zandrix_web_store_slot(const char* collection, const char* record, const char* names, int ticket);
// Takes the oldest answer of a store: 1 kept, 0 not, with its ticket; -1
// when none waits.
int zandrix_web_take_kept(int32_t* ticket);
// The collection the page names (its address), as a folder name; 0 when none.
int zandrix_web_collection(char* buffer, int size);
// Tells the page which collection plays ("" for the choice of collections).
void zandrix_web_playing(const char* collection);
// The seed the page names, or -1.
double zandrix_web_seed();
// 1 when the page asks for the stepped clock.
int zandrix_web_stepped();
// Takes the replay file the player last dropped on the page or chose with
// its button: writes its bytes to `path` and its own name into buffer;
// returns the name's length, -1 when no file waits.
int zandrix_web_take_replay(const char* path, char* buffer, int size);
// Offers the file at `path` as a download named `name`; 1 when it did.
int zandrix_web_offer_download(const char* path, const char* name);
}

extern "C" {
// The game has sound at `sampleRate`: the page starts Web Audio at the first
// key, click or touch (browsers allow no sound before) and from then on
// pulls the samples with zandrix_web_mix.
void zandrix_web_sound(int sampleRate);
// The volume and mute kept in the page's storage as volume * 2 + mute; -1
// when none are kept.
int zandrix_web_sound_settings();
void zandrix_web_keep_sound(int volume, int muted);
// The play the player chose, kept in the page's storage as the sound is:
// 1 assisted, 0 classic, -1 when none is kept.
int zandrix_web_play_setting();
void zandrix_web_keep_play_setting(int assisted);
// The kept quality and speed as (quality + 1) * 1000 + speed, quality -1 for
// none; -1 when nothing is kept.
int zandrix_web_choices();
void zandrix_web_keep_choices(int quality, int speed);
// The program's side: mixes `frames` samples and returns where they are
// (valid until the next call); null when the game has no sound.
int16_t* zandrix_web_mix(int frames);
}
