/*
 * Loads the sound system from a plug-in library, with a silent fallback that accepts every call
 * and plays nothing. LoadSoundModule turns a failure at each step (load, entry symbol, null
 * result) into a Czech message. LoadProgramSound looks for pinxel-sound.so in the program folder
 * and, on any failure, returns the silent system along with that message.
 */
#include "app/startup/SoundLoader.h"

#include "files/JoinPath.h"

#include <QLibrary>
#include <QObject>

namespace pinxel {

namespace {
// Every call returns at once, and both loaders return empty lists.
class SilentClips final : public ClipSounds {
public:
  QStringList LoadColourSounds(const QString&) override { return {}; }
  QStringList LoadInterfaceSounds(const QString&) override { return {}; }
  void PlayColourName(std::mt19937&) override {}
  void StopInterfaceSounds() override {}
  void StartErase() override {}
  void Play(SoundHandler, tSoundType) override {}
};

// Keeps only an on/off flag, so the toggle stays consistent with start, next and shutdown:
// ToggleMusic from off returns true.
class SilentMusic final : public QObject, public MusicControl {
public:
  explicit SilentMusic(QObject* parent) : QObject(parent) {}
  void SetOutputPort(int) override {}
  void StartFirstSong() override { m_on = true; }
  bool ToggleMusic() override { return m_on = !m_on; }
  void NextSong() override { m_on = true; }
  void ChangeMusicVolume(int) override {}
  void Shutdown() override { m_on = false; }
  void SetFailureReport(std::function<void(const QString&)>) override {}

private:
  bool m_on = false;
};

class Silent final : public SoundSystem {
public:
  std::unique_ptr<ClipSounds> CreateClipSounds() override { return std::make_unique<SilentClips>(); }
  MusicControl* CreateMusic(const QString&, std::mt19937&, QObject* parent) override { return new SilentMusic(parent); }
  // Lists the built-in synthesizer's name, so the device list is never empty.
  QStringList MidiOutputDevices() override { return {BuiltInSynthesizerName()}; }
};

QString CannotStart(const QString& reason) { return QStringLiteral("Zvuky a hudbu nelze spustit: %1").arg(reason); }

}  // namespace

LoadedSoundModule LoadSoundModule(const QString& path) {
  QLibrary library(path);
  if (!library.load()) return {nullptr, CannotStart(library.errorString())};
  const auto entry = reinterpret_cast<SoundSystemEntry>(library.resolve(SoundSystemEntryName));
  // A missing entry symbol is reported with the library's own error text.
  if (!entry) return {nullptr, CannotStart(library.errorString())};
  // QLibrary's destructor leaves the library loaded, so `system` stays valid after `library` goes
  // out of scope.
  SoundSystem* system = entry();
  if (!system) return {nullptr, CannotStart(QStringLiteral("modul %1 nic nenabídl").arg(path))};
  return {system, {}};
}

SoundSystem& SilentSoundSystem() {
  // One static instance, made on first use and shared by every caller.
  static Silent system;
  return system;
}

ProgramSound LoadProgramSound(const QString& programFolder) {
  const LoadedSoundModule loaded = LoadSoundModule(JoinPath(programFolder, QStringLiteral("pinxel-sound.so")));
  // The load error is passed on with the fallback so it can still be reported.
  if (!loaded.system) return {&SilentSoundSystem(), loaded.error};
  return {loaded.system, {}};
}

}  // namespace pinxel
