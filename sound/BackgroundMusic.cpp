#include "sound/BackgroundMusic.h"

#include "sound/AudioOutput.h"
#include "sound/MidiFileCheck.h"
#include "sound/MusicEngine.h"
#include "sound/Songs.h"

#include <stdexcept>

namespace pinxel {

QString BackgroundMusic::DefaultSoundFontPath() { return QStringLiteral("/usr/share/sounds/sf2/default-GM.sf2"); }

namespace {
[[noreturn]] void ThrowNoSoundFont(const QString& path) {
  // Debian's General MIDI soundfonts both provide the default path.
  const QString text = QStringLiteral(
                           "Hudbu nelze přehrát: soubor se zvuky nástrojů \"%1\" chybí nebo je poškozený. "
                           "Nainstalujte balíček timgm6mb-soundfont nebo fluid-soundfont-gm.")
                           .arg(path);
  throw std::runtime_error(text.toStdString());
}
}  // namespace

BackgroundMusic::BackgroundMusic(const QString& programFolder, std::mt19937& random, QObject* parent,
                                 const QString& soundFontPath)
    : QObject(parent),
      m_programFolder(programFolder),
      m_random(random),
      m_output(AudioOutput::Acquire()),
      m_soundFontPath(soundFontPath) {
  m_engine = std::make_unique<MusicEngine>(m_output, [this](std::uint64_t generation) {
    QMetaObject::invokeMethod(
        this, [this, generation] { OnSongEnd(generation); }, Qt::QueuedConnection);
  });
  m_loader = std::thread([this] {
    m_soundFontLoaded = m_engine->LoadSoundFont(m_soundFontPath);
    QMetaObject::invokeMethod(
        this, [this] { OnSynthReady(); }, Qt::QueuedConnection);
  });
}

BackgroundMusic::~BackgroundMusic() {
  m_firstSongWanted = false;
  m_musicOn = false;
  if (m_loader.joinable()) m_loader.join();
  StopSong();
  // The engine unhooks from the mixer before the object that receives its calls is gone.
  m_engine.reset();
}

void BackgroundMusic::SetOutputPort(int index) { m_outputPort = index; }

void BackgroundMusic::WaitUntilReady() {
  if (m_loader.joinable()) m_loader.join();
  if (m_synthReady) return;
  m_synthReady = true;
  if (m_firstSongWanted) {
    m_firstSongWanted = false;
    StartChosenSong({});
  }
}

void BackgroundMusic::OnSynthReady() { WaitUntilReady(); }

void BackgroundMusic::StartFirstSong() {
  m_musicOn = true;
  if (!m_synthReady) {
    m_firstSongWanted = true;
    return;
  }
  StartChosenSong({});
}

void BackgroundMusic::StartChosenSong(const QString& current) {
  try {
    StartSong(ChooseSong(current, m_programFolder, m_random));
  } catch (const std::exception& error) {
    StopForFailure(QString::fromUtf8(error.what()));
  }
}

void BackgroundMusic::StopForFailure(const QString& text) {
  // StartSong has stopped the song already; nothing is tried again until the child asks.
  m_firstSongWanted = false;
  m_musicOn = false;
  m_lastError = text;
  if (m_reported.contains(text)) return;
  m_reported << text;
  // Last: the report may show a message box that lets other events run.
  if (m_failureReport) m_failureReport(text);
}

void BackgroundMusic::SetFailureReport(std::function<void(const QString& text)> report) {
  m_failureReport = std::move(report);
}

void BackgroundMusic::StartSong(const QString& path) {
  WaitUntilReady();
  StopSong();
  // The path is the current song even when it fails to load, so the next-song button
  // moves on past a broken file.
  m_currentSong = path;
  const MidiSong song = ReadMidiSong(path);
  std::unique_ptr<AlsaMidiOutput> port;
  if (m_outputPort > 0) port = AlsaMidiOutput::Open(m_outputPort - 1);
  // A MIDI port needs no soundfont: the synthesizer then only keeps the time.
  else if (!m_soundFontLoaded)
    ThrowNoSoundFont(m_soundFontPath);
  m_engine->Load(song.bytes, std::move(port));
  if (!m_engine->HasSong()) throw std::runtime_error("Hudbu nelze přehrát: syntezátor FluidSynth nelze spustit.");
  m_engine->SetVolume(m_volume);
  SetPlaying(true);
  if (m_playing) emit SongStarted(path);
}

void BackgroundMusic::StopSong() {
  SetPlaying(false);
  m_engine->Unload();
}

void BackgroundMusic::SetPlaying(bool on) {
  if (on == m_playing) return;
  if (on) {
    if (!m_engine->HasSong()) return;  // nothing loaded: nothing to play
    m_engine->Play();
    m_playing = true;
    // Resumed at its very end: the end was reported while halted and must follow now.
    if (m_engine->SongEnded()) {
      const std::uint64_t generation = m_engine->Generation();
      QMetaObject::invokeMethod(
          this, [this, generation] { OnSongEnd(generation); }, Qt::QueuedConnection);
    }
    return;
  }
  m_engine->Pause();
  m_playing = false;
  Midi1Stop();
}

void BackgroundMusic::OnSongEnd(std::uint64_t generation) {
  // A report overtaken by a stop, a pause or another song is no longer true.
  if (generation != m_engine->Generation() || !m_playing) return;
  m_playing = false;
  Midi1Stop();
}

void BackgroundMusic::Midi1Stop() {
  if (!m_musicOn) return;
  StopSong();
  StartChosenSong({});
}

bool BackgroundMusic::ToggleMusic() {
  WaitUntilReady();
  m_musicOn = !m_musicOn;
  if (m_musicOn && !m_engine->HasSong()) {
    StartChosenSong(m_currentSong);
    return m_musicOn;
  }
  SetPlaying(m_musicOn);
  return m_musicOn;
}

void BackgroundMusic::NextSong() {
  WaitUntilReady();
  m_musicOn = false;
  try {
    StartSong(ChooseSong(m_currentSong, m_programFolder, m_random));
  } catch (...) {
    m_musicOn = true;
    throw;
  }
  m_musicOn = true;
}

void BackgroundMusic::ChangeMusicVolume(int step) {
  if (!m_playing) return;
  const int level = ChangedVolume(m_volume, step);
  if (level == m_volume) return;
  m_volume = level;
  m_engine->SetVolume(level);
}

void BackgroundMusic::Shutdown() {
  m_firstSongWanted = false;
  m_musicOn = false;
  StopSong();
}

int BackgroundMusic::CurrentTick() const { return m_engine->CurrentTick(); }

}  // namespace pinxel
