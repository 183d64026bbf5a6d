#include "sound/BackgroundMusic.h"

#include "sound/AudioOutput.h"
#include "sound/MidiFileCheck.h"
#include "sound/MusicEngine.h"
#include "sound/Songs.h"

#include <stdexcept>

QString BackgroundMusic::DefaultSoundFontPath() { return QStringLiteral("/usr/share/sounds/sf2/default-GM.sf2"); }

namespace {
[[noreturn]] void ThrowNoSoundFont(const QString& path) {
  // Debian's General MIDI soundfonts both provide the default path.
  const QString text = QStringLiteral("Hudbu nelze přehrát: soubor se zvuky nástrojů \"%1\" chybí nebo je poškozený. "
                                      "Nainstalujte balíček timgm6mb-soundfont nebo fluid-soundfont-gm.")
                           .arg(path);
  throw std::runtime_error(text.toStdString());
}
}  // namespace

BackgroundMusic::BackgroundMusic(const QString& programFolder, std::mt19937& random, QObject* parent,
                                 const QString& soundFontPath)
    : QObject(parent),
      programFolder_(programFolder),
      random_(random),
      output_(AudioOutput::Acquire()),
      soundFontPath_(soundFontPath) {
  engine_ = std::make_unique<MusicEngine>(output_, [this](std::uint64_t generation) {
    QMetaObject::invokeMethod(this, [this, generation] { OnSongEnd(generation); }, Qt::QueuedConnection);
  });
  loader_ = std::thread([this] {
    soundFontLoaded_ = engine_->LoadSoundFont(soundFontPath_);
    QMetaObject::invokeMethod(this, [this] { OnSynthReady(); }, Qt::QueuedConnection);
  });
}

BackgroundMusic::~BackgroundMusic() {
  firstSongWanted_ = false;
  musicOn_ = false;
  if (loader_.joinable()) loader_.join();
  StopSong();
  // The engine unhooks from the mixer before the object that receives its calls is gone.
  engine_.reset();
}

void BackgroundMusic::SetOutputPort(int index) { outputPort_ = index; }

void BackgroundMusic::WaitUntilReady() {
  if (loader_.joinable()) loader_.join();
  if (synthReady_) return;
  synthReady_ = true;
  if (firstSongWanted_) {
    firstSongWanted_ = false;
    StartChosenSong({});
  }
}

void BackgroundMusic::OnSynthReady() { WaitUntilReady(); }

void BackgroundMusic::StartFirstSong() {
  musicOn_ = true;
  if (!synthReady_) {
    firstSongWanted_ = true;
    return;
  }
  StartChosenSong({});
}

void BackgroundMusic::StartChosenSong(const QString& current) {
  try {
    StartSong(ChooseSong(current, programFolder_, random_));
  } catch (const std::exception& error) {
    StopForFailure(QString::fromUtf8(error.what()));
  }
}

void BackgroundMusic::StopForFailure(const QString& text) {
  // StartSong has stopped the song already; nothing is tried again until the child asks.
  firstSongWanted_ = false;
  musicOn_ = false;
  lastError_ = text;
  if (reported_.contains(text)) return;
  reported_ << text;
  // Last: the report may show a message box that lets other events run.
  if (failureReport_) failureReport_(text);
}

void BackgroundMusic::SetFailureReport(std::function<void(const QString& text)> report) {
  failureReport_ = std::move(report);
}

void BackgroundMusic::StartSong(const QString& path) {
  WaitUntilReady();
  StopSong();
  // The path is the current song even when it fails to load, so the next-song button
  // moves on past a broken file.
  currentSong_ = path;
  const MidiSong song = ReadMidiSong(path);
  std::unique_ptr<AlsaMidiOutput> port;
  if (outputPort_ > 0) port = AlsaMidiOutput::Open(outputPort_ - 1);
  // A MIDI port needs no soundfont: the synthesizer then only keeps the time.
  else if (!soundFontLoaded_) ThrowNoSoundFont(soundFontPath_);
  engine_->Load(song.bytes, std::move(port));
  if (!engine_->HasSong()) throw std::runtime_error("Hudbu nelze přehrát: syntezátor FluidSynth nelze spustit.");
  engine_->SetVolume(volume_);
  SetPlaying(true);
  if (playing_) emit SongStarted(path);
}

void BackgroundMusic::StopSong() {
  SetPlaying(false);
  engine_->Unload();
}

void BackgroundMusic::SetPlaying(bool on) {
  if (on == playing_) return;
  if (on) {
    if (!engine_->HasSong()) return;  // nothing loaded: nothing to play
    engine_->Play();
    playing_ = true;
    // Resumed at its very end: the end was reported while halted and must follow now.
    if (engine_->SongEnded()) {
      const std::uint64_t generation = engine_->Generation();
      QMetaObject::invokeMethod(this, [this, generation] { OnSongEnd(generation); }, Qt::QueuedConnection);
    }
    return;
  }
  engine_->Pause();
  playing_ = false;
  Midi1Stop();
}

void BackgroundMusic::OnSongEnd(std::uint64_t generation) {
  // A report overtaken by a stop, a pause or another song is no longer true.
  if (generation != engine_->Generation() || !playing_) return;
  playing_ = false;
  Midi1Stop();
}

void BackgroundMusic::Midi1Stop() {
  if (!musicOn_) return;
  StopSong();
  StartChosenSong({});
}

bool BackgroundMusic::ToggleMusic() {
  WaitUntilReady();
  musicOn_ = !musicOn_;
  if (musicOn_ && !engine_->HasSong()) {
    StartChosenSong(currentSong_);
    return musicOn_;
  }
  SetPlaying(musicOn_);
  return musicOn_;
}

void BackgroundMusic::NextSong() {
  WaitUntilReady();
  musicOn_ = false;
  try {
    StartSong(ChooseSong(currentSong_, programFolder_, random_));
  } catch (...) {
    musicOn_ = true;
    throw;
  }
  musicOn_ = true;
}

void BackgroundMusic::ChangeMusicVolume(int step) {
  if (!playing_) return;
  const int level = ChangedVolume(volume_, step);
  if (level == volume_) return;
  volume_ = level;
  engine_->SetVolume(level);
}

void BackgroundMusic::Shutdown() {
  firstSongWanted_ = false;
  musicOn_ = false;
  StopSong();
}

int BackgroundMusic::CurrentTick() const { return engine_->CurrentTick(); }
