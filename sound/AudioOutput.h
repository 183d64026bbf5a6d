#pragma once

#include <QString>
#include <memory>
#include <vector>

namespace pinxel {

// The program's one wave output: SDL audio with SDL2_mixer opened at 44100 Hz, stereo,
// 16-bit. Every wave player and the background music share it, each player on a mixer
// channel of its own. When no sound device can be opened (no sound card, a container)
// the output is opened on SDL's "dummy" driver instead, so every player still works,
// silently; a missing sound device is never an error.
//
// Acquire() opens it on first use and hands out shared ownership; the output closes when
// the last holder lets go. The application keeps one reference for its whole run.
// All calls belong to the user-interface thread.
class AudioOutput {
public:
  static std::shared_ptr<AudioOutput> Acquire();
  // True while some holder keeps the output open.
  static bool IsOpen();

  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // False only when even the dummy driver failed; the players then stay silent.
  bool IsAvailable() const { return m_available; }
  // The SDL driver in use ("pulseaudio", "alsa", "dummy", "disk", ...).
  QString DriverName() const { return m_driver; }
  int Frequency() const { return m_frequency; }
  int Channels() const { return m_channels; }

  // A mixer channel of the caller's own, until it gives it back.
  int ReserveChannel();
  void ReleaseChannel(int channel);

private:
  AudioOutput();
  bool Open();

  bool m_available = false;
  bool m_sdlStarted = false;
  QString m_driver;
  int m_frequency = 44100;
  int m_channels = 2;
  std::vector<bool> m_channelInUse;
};

}  // namespace pinxel
