/*
 * Plays 16-bit mono sound pulled from a callback. Opening fills and queues the buffers on the
 * caller's thread, then starts a thread that refills those the device marks as played. Both keep
 * pointers into one heap-allocated state, so its address must not change while they run. Closing
 * stops the thread first, then the device, then frees the event.
 */
#include "platform/win32/wave_out.h"

#include <windows.h>
#include <mmsystem.h>

#include <array>
#include <atomic>
#include <vector>

namespace platform::win32 {

namespace {

// Three buffers of 512 samples (23 ms at 22050 Hz): one playing, two ready.
constexpr size_t BufferCount = 3;
constexpr size_t BufferFrames = 512;

}  // namespace

struct WaveOut::State {
  HWAVEOUT device = nullptr;
  HANDLE done = nullptr;  // set by the system whenever a buffer is played
  HANDLE thread = nullptr;
  std::atomic<bool> stopping{false};
  SoundSource source;
  std::array<std::vector<int16_t>, BufferCount> buffers;
  std::array<WAVEHDR, BufferCount> headers{};

  void fillAndQueue(size_t i) {
    std::vector<int16_t>& samples = buffers[i];
    // Samples the source leaves unwritten play as silence, not as the buffer's last contents.
    std::fill(samples.begin(), samples.end(), int16_t{0});
    source(samples.data(), samples.size());
    headers[i].dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
    waveOutWrite(device, &headers[i], sizeof(WAVEHDR));
  }

  void refill() {
    while (!stopping.load()) {
      // One signal can stand for several finished buffers, so the flags decide which to refill;
      // the timeout bounds the wait when no signal comes.
      WaitForSingleObject(done, 100);
      for (size_t i = 0; i < BufferCount && !stopping.load(); ++i) {
        if (headers[i].dwFlags & WHDR_DONE) fillAndQueue(i);
      }
    }
  }

  static DWORD WINAPI run(LPVOID self) {
    static_cast<State*>(self)->refill();
    return 0;
  }

  void close() {
    if (thread) {
      stopping = true;
      // Ends the thread's wait early; stopping is set first so that the woken loop sees it.
      SetEvent(done);
      WaitForSingleObject(thread, INFINITE);
      CloseHandle(thread);
    }
    if (device) {
      // Takes back queued buffers: a header still queued can't be unprepared, nor the device
      // closed.
      waveOutReset(device);
      for (WAVEHDR& header : headers) {
        // After a failure midway through open(), later headers were never prepared.
        if (header.dwFlags & WHDR_PREPARED) waveOutUnprepareHeader(device, &header, sizeof(WAVEHDR));
      }
      waveOutClose(device);
    }
    if (done) CloseHandle(done);
  }
};

std::unique_ptr<WaveOut> WaveOut::open(int sampleRate, SoundSource source) {
  if (sampleRate <= 0 || !source) return nullptr;
  auto state = std::make_unique<State>();
  state->source = std::move(source);
  state->done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (!state->done) return nullptr;
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 1;
  format.nSamplesPerSec = static_cast<DWORD>(sampleRate);
  format.wBitsPerSample = 16;
  format.nBlockAlign = 2;
  format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
  if (waveOutOpen(&state->device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(state->done), 0,
                  CALLBACK_EVENT) != MMSYSERR_NOERROR) {
    state->device = nullptr;
    state->close();
    return nullptr;
  }
  for (size_t i = 0; i < BufferCount; ++i) {
    state->buffers[i].assign(BufferFrames, 0);
    WAVEHDR& header = state->headers[i];
    header.lpData = reinterpret_cast<LPSTR>(state->buffers[i].data());
    // In bytes: 512 samples of 2 bytes make 1024.
    header.dwBufferLength = static_cast<DWORD>(BufferFrames * sizeof(int16_t));
    if (waveOutPrepareHeader(state->device, &header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
      state->close();
      return nullptr;
    }
    state->fillAndQueue(i);
  }
  state->thread = CreateThread(nullptr, 0, State::run, state.get(), 0, nullptr);
  if (!state->thread) {
    state->close();
    return nullptr;
  }
  return std::unique_ptr<WaveOut>(new WaveOut(std::move(state)));
}

WaveOut::WaveOut(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Blocks until a source call in progress returns, so the source must not wait for the destroying
// thread.
WaveOut::~WaveOut() { state_->close(); }

}  // namespace platform::win32
