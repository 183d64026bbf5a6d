#pragma once

#include "sound/SoundSystem.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <random>
#include <thread>

namespace pinxel {

class AudioOutput;
class MusicEngine;

// The background music of the main window: MIDI songs from the Media folder, one after
// another, switched off and on by the music button, skipped by the next-song button,
// louder and softer with the volume keys.
//
// The soundfont loads on a worker thread from construction on, so the window paints
// without waiting; StartFirstSong only records the wish until it is ready, and any
// other music command waits for it (a fraction of a second at most).
//
// The end of a song is noticed on the audio thread and handed to this object's thread
// with a queued call (Midi1Stop); the program's own stops raise Midi1Stop synchronously,
// inside the stop, with MusicOn already cleared, so only a song that reached its end
// leads to another song.
//
// Failures: no song, an unreadable song, a MIDI port that can't be opened and, for the
// built-in synthesizer, a missing or unreadable soundfont make StartSong throw. Where no
// one asked for the song (the first song, the song after a song end, the music button
// switching on with no song loaded) such a failure stops the music: MusicOn goes false
// and the failure report is called, once for each distinct text; nothing is retried
// until the child asks again. NextSong throws its failure instead, after setting MusicOn.
class BackgroundMusic : public QObject, public MusicControl {
  Q_OBJECT

public:
  static QString DefaultSoundFontPath();

  BackgroundMusic(const QString& programFolder, std::mt19937& random, QObject* parent = nullptr,
                  const QString& soundFontPath = DefaultSoundFontPath());
  ~BackgroundMusic() override;

  // The MIDI output device by index (0 the built-in synthesizer, then the ALSA ports);
  // read from the settings once, before the first song.
  void SetOutputPort(int index) override;
  // MusicOn = true and the first song, chosen at random; a failure stops the music.
  void StartFirstSong() override;
  // The music button: off halts the song where it is, on continues it from there. On with
  // no song loaded (a start that failed) starts the song after the current one; when that
  // fails too the music stays off. Returns the new MusicOn (the button shows it).
  bool ToggleMusic() override;
  // The next-song button: the song after the current one in the listing, from its start;
  // MusicOn is true afterwards also when that start failed (the failure is thrown).
  void NextSong() override;
  // The volume keys (+5 / -5): only while a song plays; the level stays within 0..255.
  void ChangeMusicVolume(int step) override;
  // Closing the window: MusicOn = false and the music stopped, no other song follows.
  void Shutdown() override;
  void SetFailureReport(std::function<void(const QString& text)> report) override;

  // Plays the song at `path` from its start (stopping any song first). Throws when the
  // song can't be read or the MIDI port can't be opened.
  void StartSong(const QString& path);
  // Stops the music, rewinds, closes the port and unloads the song.
  void StopSong();

  bool MusicOn() const { return m_musicOn; }
  bool IsPlaying() const { return m_playing; }
  QString CurrentSong() const { return m_currentSong; }
  int MusicVolume() const { return m_volume; }
  int CurrentTick() const;
  // The text of the last failure that stopped the music; empty if none.
  QString LastError() const { return m_lastError; }
  // Blocks until the soundfont has been loaded (or failed to load), then starts the
  // first song if StartFirstSong is still waiting for it. The music commands call it.
  void WaitUntilReady();

signals:
  // A song has started playing from its beginning.
  void SongStarted(const QString& path);

private:
  void Midi1Stop();
  void OnSongEnd(std::uint64_t generation);
  void OnSynthReady();
  void SetPlaying(bool on);
  void StartChosenSong(const QString& current);
  void StopForFailure(const QString& text);

  QString m_programFolder;
  std::mt19937& m_random;
  std::shared_ptr<AudioOutput> m_output;
  std::unique_ptr<MusicEngine> m_engine;
  std::thread m_loader;
  QString m_soundFontPath;
  bool m_soundFontLoaded = false;  // written by the loader thread before it ends
  bool m_synthReady = false;
  bool m_firstSongWanted = false;
  bool m_musicOn = false;
  bool m_playing = false;
  int m_outputPort = 0;
  int m_volume = 255;
  QString m_currentSong;
  QString m_lastError;
  QStringList m_reported;
  std::function<void(const QString&)> m_failureReport;
};

}  // namespace pinxel
