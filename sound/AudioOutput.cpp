#include "sound/AudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>

namespace pinxel {

namespace {

constexpr int OutputFrequency = 44100;
constexpr int OutputChannels = 2;
// About 23 ms per mixing pass: a hover clip follows the pointer without a noticeable lag.
constexpr int ChunkFrames = 1024;

std::weak_ptr<AudioOutput>& TheOutput() {
  static std::weak_ptr<AudioOutput> output;
  return output;
}

// ALSA prints to stderr while SDL probes for a card that is not there; that probe is
// expected to fail and has nothing to tell the user.
void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

bool OpenMixer() {
  // No format changes allowed: SDL converts, so the music hook always sees 16-bit stereo.
  return Mix_OpenAudioDevice(OutputFrequency, AUDIO_S16SYS, OutputChannels, ChunkFrames, nullptr, 0) == 0;
}

}  // namespace

std::shared_ptr<AudioOutput> AudioOutput::Acquire() {
  if (auto existing = TheOutput().lock()) return existing;
  std::shared_ptr<AudioOutput> output(new AudioOutput());
  TheOutput() = output;
  return output;
}

bool AudioOutput::IsOpen() { return !TheOutput().expired(); }

AudioOutput::AudioOutput() { m_available = Open(); }

bool AudioOutput::Open() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  snd_lib_error_set_handler(&QuietAlsaError);
  bool opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  m_sdlStarted = opened;
  opened = opened && OpenMixer();
  if (!opened) {
    // No usable sound device: the dummy driver consumes the mix at the real pace, so
    // clips still start, end and stop exactly as they would be heard.
    if (m_sdlStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    m_sdlStarted = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    opened = m_sdlStarted && OpenMixer();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  }
  snd_lib_error_set_handler(nullptr);
  if (!opened) return false;
  if (const char* name = SDL_GetCurrentAudioDriver()) m_driver = QString::fromUtf8(name);
  Uint16 format = 0;
  Mix_QuerySpec(&m_frequency, &format, &m_channels);
  Mix_AllocateChannels(0);
  return true;
}

AudioOutput::~AudioOutput() {
  if (m_available) {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
  }
  if (m_sdlStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int AudioOutput::ReserveChannel() {
  if (!m_available) return -1;
  for (size_t i = 0; i < m_channelInUse.size(); ++i) {
    if (!m_channelInUse[i]) {
      m_channelInUse[i] = true;
      return static_cast<int>(i);
    }
  }
  m_channelInUse.push_back(true);
  Mix_AllocateChannels(static_cast<int>(m_channelInUse.size()));
  return static_cast<int>(m_channelInUse.size()) - 1;
}

void AudioOutput::ReleaseChannel(int channel) {
  if (channel < 0 || channel >= static_cast<int>(m_channelInUse.size())) return;
  Mix_HaltChannel(channel);
  m_channelInUse[channel] = false;
}

}  // namespace pinxel
