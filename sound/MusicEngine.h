#pragma once

#include "sound/AlsaMidiPorts.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_player_t;
struct _fluid_midi_event_t;

namespace pinxel {

class AudioOutput;

// The sequencer and synthesizer of the background music. A FluidSynth synthesizer is
// rendered from SDL2_mixer's music hook, so the songs play in the same mixer as the
// clips; the song's player is timed by the rendered samples. Each song gets a fresh
// player. With an ALSA port the song's events go to that port instead of the
// synthesizer (which then only keeps the time).
//
// Everything but the soundfont load and the end handler runs on the user-interface
// thread; the audio thread renders under the same lock.
class MusicEngine {
public:
  // Called on the audio thread, once per song, when the song has reached its last tick.
  // The argument is the song's generation (see Load).
  using EndHandler = std::function<void(std::uint64_t generation)>;

  MusicEngine(std::shared_ptr<AudioOutput> output, EndHandler onEnd);
  ~MusicEngine();
  MusicEngine(const MusicEngine&) = delete;
  MusicEngine& operator=(const MusicEngine&) = delete;

  // Loads the soundfont into the synthesizer (slow: call it on a worker thread, before
  // any song is loaded) and lets the audio thread render from then on. False when the
  // soundfont is missing or unreadable: the synthesizer then stays silent.
  bool LoadSoundFont(const QString& path);
  bool IsReady() const { return m_ready.load(std::memory_order_acquire); }

  // A fresh player for the song (a checked Standard MIDI File), halted at its start; the
  // song before is unloaded. `port` null: the built-in synthesizer sounds. Returns the
  // song's generation number.
  std::uint64_t Load(const QByteArray& song, std::unique_ptr<AlsaMidiOutput> port);
  bool HasSong() const;
  // Plays from the current position; Pause halts there and silences the notes.
  void Play();
  void Pause();
  // Unloads the song and closes its port.
  void Unload();
  bool SongEnded() const { return m_ended.load(); }
  std::uint64_t Generation() const { return m_generation.load(); }
  int CurrentTick() const;
  // 0..255; 255 is the synthesizer's normal loudness.
  void SetVolume(int level);

private:
  static void Render(void* engine, std::uint8_t* stream, int length);
  static int OnTick(void* engine, int tick);
  static int OnEvent(void* engine, _fluid_midi_event_t* event);
  void RenderLocked(std::int16_t* samples, int frames);
  void SendVolumeToPort();
  void ReportEnd();

  std::shared_ptr<AudioOutput> m_output;
  EndHandler m_onEnd;
  mutable std::mutex m_mutex;
  _fluid_hashtable_t* m_settings = nullptr;
  _fluid_synth_t* m_synth = nullptr;
  _fluid_player_t* m_player = nullptr;
  std::unique_ptr<AlsaMidiOutput> m_port;
  bool m_hooked = false;
  bool m_playing = false;
  int m_volume = 255;
  int m_songChannelVolume[16] = {};
  std::atomic<bool> m_ready{false};
  std::atomic<bool> m_ended{false};
  std::atomic<std::uint64_t> m_generation{0};
};

}  // namespace pinxel
