#include "sound/InterfaceSounds.h"

#include "sound/MediaFolder.h"

#include <stdexcept>

namespace {

void LoadInto(WavePlayer& player, const QString& path, QStringList& problems) {
  try {
    player.Load(path);
  } catch (const std::exception& error) {
    problems << QString::fromStdString(error.what());
  }
}

}  // namespace

QStringList InterfaceSounds::LoadColourSounds(const QString& programFolder) {
  colourSounds_.clear();
  QStringList problems;
  const QString folder = MediaFolder(programFolder);
  for (const QString& name : ListMatchingEntries(folder, QStringLiteral("barva*.wav"))) {
    auto player = std::make_unique<WavePlayer>();
    try {
      player->Load(JoinMediaPath(folder, name));
      colourSounds_.push_back(std::move(player));
    } catch (const std::exception& error) {
      problems << QString::fromStdString(error.what());
    }
  }
  return problems;
}

QStringList InterfaceSounds::LoadInterfaceSounds(const QString& programFolder) {
  QStringList problems;
  const QString folder = MediaFolder(programFolder);
  LoadInto(move_, FindEntry(folder, QStringLiteral("select.wav")), problems);
  LoadInto(click_, FindEntry(folder, QStringLiteral("down.wav")), problems);
  LoadInto(smazat_, FindEntry(folder, QStringLiteral("smazat.wav")), problems);
  return problems;
}

void InterfaceSounds::PlayColourName(std::mt19937& random) {
  if (colourSounds_.empty()) return;
  const int count = static_cast<int>(colourSounds_.size());
  const int index = std::uniform_int_distribution<int>(0, count - 1)(random);
  colourSounds_[index]->Start();
}

void InterfaceSounds::StopInterfaceSounds() {
  click_.Stop();
  move_.Stop();
  smazat_.Stop();
}

void InterfaceSounds::StartErase() { smazat_.Start(); }

void InterfaceSounds::Play(SoundHandler handler, tSoundType type) {
  const ButtonSoundAction action = ButtonSound(handler, type);
  if (action.stopAll) StopInterfaceSounds();
  if (action.hover) move_.Start();
  if (action.click) click_.Start();
}
