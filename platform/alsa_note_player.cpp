#include "platform/alsa_note_player.h"

#include <alsa/asoundlib.h>

#include <memory>

#include "platform/tone.h"

namespace platform {
namespace {

constexpr unsigned kLatencyMicroseconds = 100000;
// A device that keeps failing must not hold the calculation thread.
constexpr int kMaxRecoveries = 8;

// ALSA prints its own diagnostics to standard error (for example where there
// is no sound card); a missing device only means no sound here.
void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

struct PcmCloser {
  void operator()(snd_pcm_t* pcm) const { snd_pcm_close(pcm); }
};
using Pcm = std::unique_ptr<snd_pcm_t, PcmCloser>;

// Opens without waiting for a busy device, then writes block. Null when the
// device does not open or refuses the format.
Pcm OpenPlayback(const std::string& device) {
  static std::once_flag quiet;
  std::call_once(quiet, [] { snd_lib_error_set_handler(&SilentAlsaError); });
  snd_pcm_t* raw = nullptr;
  if (snd_pcm_open(&raw, device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
    return nullptr;
  Pcm pcm(raw);
  if (snd_pcm_nonblock(raw, 0) < 0 ||
      snd_pcm_set_params(raw, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kToneSampleRate,
                         1, kLatencyMicroseconds) < 0)
    return nullptr;
  return pcm;
}

bool WriteAll(snd_pcm_t* pcm, const std::vector<int16_t>& samples) {
  size_t done = 0;
  int recoveries = 0;
  while (done < samples.size()) {
    snd_pcm_sframes_t n = snd_pcm_writei(pcm, samples.data() + done, samples.size() - done);
    if (n < 0) {
      if (++recoveries > kMaxRecoveries || snd_pcm_recover(pcm, static_cast<int>(n), 1) < 0)
        return false;
      continue;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

AlsaNotePlayer::AlsaNotePlayer(std::string device) : device_(std::move(device)) {}

bool AlsaNotePlayer::Available() {
  std::lock_guard<std::mutex> lock(playing_);
  return OpenPlayback(device_) != nullptr;
}

bool AlsaNotePlayer::Play(const std::vector<Note>& notes) {
  std::lock_guard<std::mutex> lock(playing_);
  Pcm pcm = OpenPlayback(device_);
  if (!pcm) return false;
  for (const Note& note : notes) {
    if (!WriteAll(pcm.get(), MakeTone(note.hertz, note.milliseconds, kToneSampleRate))) {
      snd_pcm_drop(pcm.get());
      return false;
    }
  }
  snd_pcm_drain(pcm.get());
  return true;
}

}  // namespace platform
