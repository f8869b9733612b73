#include "platform/sound.h"

#include <alsa/asoundlib.h>
#include <dlfcn.h>

#include <mutex>
#include <vector>

namespace platform {
namespace {

constexpr unsigned kSampleRate = 48000;
constexpr unsigned kLatencyMicroseconds = 100000;
constexpr short kAmplitude = 6000;  // a quarter of full scale or less: a gentle beep

// The entry points taken from libasound.so.2; the types come from the ALSA
// headers, the symbols are never linked.
struct AlsaLibrary {
  bool loaded = false;
  decltype(&snd_pcm_open) pcm_open = nullptr;
  decltype(&snd_pcm_nonblock) pcm_nonblock = nullptr;
  decltype(&snd_pcm_set_params) pcm_set_params = nullptr;
  decltype(&snd_pcm_writei) pcm_writei = nullptr;
  decltype(&snd_pcm_recover) pcm_recover = nullptr;
  decltype(&snd_pcm_drain) pcm_drain = nullptr;
  decltype(&snd_pcm_close) pcm_close = nullptr;
  decltype(&snd_lib_error_set_handler) error_set_handler = nullptr;
};

// ALSA prints its own diagnostics to standard error (for example on machines
// without a sound card); a missing device simply means no sound here.
void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

template <typename T>
bool Take(void* handle, const char* name, T& entry) {
  entry = reinterpret_cast<T>(dlsym(handle, name));
  return entry != nullptr;
}

const AlsaLibrary& Alsa() {
  static AlsaLibrary alsa;
  static std::once_flag once;
  std::call_once(once, [] {
    // Never closed: the entry points stay valid for the whole process.
    void* handle = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!handle) return;
    bool ok = Take(handle, "snd_pcm_open", alsa.pcm_open) &&
              Take(handle, "snd_pcm_nonblock", alsa.pcm_nonblock) &&
              Take(handle, "snd_pcm_set_params", alsa.pcm_set_params) &&
              Take(handle, "snd_pcm_writei", alsa.pcm_writei) &&
              Take(handle, "snd_pcm_recover", alsa.pcm_recover) &&
              Take(handle, "snd_pcm_drain", alsa.pcm_drain) &&
              Take(handle, "snd_pcm_close", alsa.pcm_close) &&
              Take(handle, "snd_lib_error_set_handler", alsa.error_set_handler);
    if (!ok) return;
    alsa.error_set_handler(&SilentAlsaError);
    alsa.loaded = true;
  });
  return alsa;
}

// Opens the default playback device without waiting for a busy device, then
// switches to blocking writes. Null when there is none.
snd_pcm_t* OpenPlayback(const AlsaLibrary& alsa) {
  if (!alsa.loaded) return nullptr;
  snd_pcm_t* pcm = nullptr;
  if (alsa.pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return nullptr;
  if (alsa.pcm_nonblock(pcm, 0) < 0 ||
      alsa.pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kSampleRate, 1,
                          kLatencyMicroseconds) < 0) {
    alsa.pcm_close(pcm);
    return nullptr;
  }
  return pcm;
}

std::vector<short> SquareWave(int hertz, int milliseconds) {
  size_t count = static_cast<size_t>(kSampleRate) * static_cast<size_t>(milliseconds) / 1000;
  std::vector<short> samples(count);
  // Sample i lies in the first half of its period when 2*hertz*i/rate is even.
  for (size_t i = 0; i < count; ++i) {
    unsigned long long half_periods = 2ull * static_cast<unsigned>(hertz) * i / kSampleRate;
    samples[i] = (half_periods % 2 == 0) ? kAmplitude : static_cast<short>(-kAmplitude);
  }
  return samples;
}

std::mutex& PlaybackMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

bool SoundDeviceAvailable() {
  const AlsaLibrary& alsa = Alsa();
  std::lock_guard<std::mutex> lock(PlaybackMutex());
  snd_pcm_t* pcm = OpenPlayback(alsa);
  if (!pcm) return false;
  alsa.pcm_close(pcm);
  return true;
}

bool PlayTone(int hertz, int milliseconds) {
  if (hertz <= 0 || milliseconds <= 0) return false;
  if (milliseconds > kMaxToneMilliseconds) milliseconds = kMaxToneMilliseconds;
  const AlsaLibrary& alsa = Alsa();
  std::vector<short> samples = SquareWave(hertz, milliseconds);
  std::lock_guard<std::mutex> lock(PlaybackMutex());
  snd_pcm_t* pcm = OpenPlayback(alsa);
  if (!pcm) return false;
  size_t done = 0;
  int recoveries = 0;  // a device that keeps failing must not hold the caller forever
  while (done < samples.size() && recoveries < 8) {
    snd_pcm_sframes_t n = alsa.pcm_writei(pcm, samples.data() + done, samples.size() - done);
    if (n < 0) {
      ++recoveries;
      if (alsa.pcm_recover(pcm, static_cast<int>(n), 1) < 0) break;
      continue;
    }
    done += static_cast<size_t>(n);
  }
  alsa.pcm_drain(pcm);
  alsa.pcm_close(pcm);
  return true;
}

}  // namespace platform
