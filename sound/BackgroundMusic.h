#pragma once

#include "sound/SoundSystem.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <random>
#include <thread>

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
// Failures: with no song, an unreadable song or a MIDI port that can't be opened, the
// start-up and the song-end hand-over go on silently (the text is kept in LastError());
// NextSong throws the failure of its own start, after setting MusicOn.
// A missing or unreadable soundfont leaves the built-in synthesizer silent; the songs
// still run their course, so every command behaves the same.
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
  // MusicOn = true and the first song, chosen at random; failures are silent.
  void StartFirstSong() override;
  // The music button: off halts the song where it is, on continues it from there.
  // Returns the new MusicOn (the button shows the matching picture).
  bool ToggleMusic() override;
  // The next-song button: the song after the current one in the listing, from its start;
  // MusicOn is true afterwards also when that start failed (the failure is thrown).
  void NextSong() override;
  // The volume keys (+5 / -5): only while a song plays; the level stays within 0..255.
  void ChangeMusicVolume(int step) override;
  // Closing the window: MusicOn = false and the music stopped, no other song follows.
  void Shutdown() override;

  // Plays the song at `path` from its start (stopping any song first). Throws when the
  // song can't be read or the MIDI port can't be opened.
  void StartSong(const QString& path);
  // Stops the music, rewinds, closes the port and unloads the song.
  void StopSong();

  bool MusicOn() const { return musicOn_; }
  bool IsPlaying() const { return playing_; }
  QString CurrentSong() const { return currentSong_; }
  int MusicVolume() const { return volume_; }
  int CurrentTick() const;
  // The text of the last failure that was not reported (start-up, song end); empty if none.
  QString LastError() const { return lastError_; }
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
  void StartChosenSongQuietly(const QString& current);

  QString programFolder_;
  std::mt19937& random_;
  std::shared_ptr<AudioOutput> output_;
  std::unique_ptr<MusicEngine> engine_;
  std::thread loader_;
  bool synthReady_ = false;
  bool firstSongWanted_ = false;
  bool musicOn_ = false;
  bool playing_ = false;
  int outputPort_ = 0;
  int volume_ = 255;
  QString currentSong_;
  QString lastError_;
};
