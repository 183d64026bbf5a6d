/*
 * Loads the Media folder's clips into wave players and turns each button moment into stops and
 * starts through ButtonSound. Each file's load failure is caught and kept as text, so one bad file
 * does not stop the others from loading.
 */
#include "sound/InterfaceSounds.h"

#include "sound/MediaFolder.h"

#include <stdexcept>

namespace pinxel {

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
  // Cleared first so a second call replaces the names; a call in which every file fails leaves
  // none.
  m_colourSounds.clear();
  QStringList problems;
  const QString folder = MediaFolder(programFolder);
  for (const QString& name : ListMatchingEntries(folder, QStringLiteral("barva*.wav"))) {
    auto player = std::make_unique<WavePlayer>();
    // The player joins the list only after Load succeeded, so every listed colour name is
    // playable.
    try {
      player->Load(JoinPath(folder, name));
      m_colourSounds.push_back(std::move(player));
    } catch (const std::exception& error) {
      problems << QString::fromStdString(error.what());
    }
  }
  return problems;
}

QStringList InterfaceSounds::LoadInterfaceSounds(const QString& programFolder) {
  QStringList problems;
  const QString folder = MediaFolder(programFolder);
  LoadInto(m_move, FindEntry(folder, QStringLiteral("select.wav")), problems);
  LoadInto(m_click, FindEntry(folder, QStringLiteral("down.wav")), problems);
  LoadInto(m_smazat, FindEntry(folder, QStringLiteral("smazat.wav")), problems);
  return problems;
}

void InterfaceSounds::PlayColourName(std::mt19937& random) {
  if (m_colourSounds.empty()) return;
  const int count = static_cast<int>(m_colourSounds.size());
  // Uniform over 0..count-1: with three names, each has a one-in-three chance.
  const int index = std::uniform_int_distribution<int>(0, count - 1)(random);
  m_colourSounds[index]->Start();
}

void InterfaceSounds::StopInterfaceSounds() {
  m_click.Stop();
  m_move.Stop();
  m_smazat.Stop();
}

void InterfaceSounds::StartErase() { m_smazat.Start(); }

void InterfaceSounds::Play(SoundHandler handler, tSoundType type) {
  const ButtonSoundAction action = ButtonSound(handler, type);
  // Stopping comes before starting, so an action with both stopAll and hover restarts the hover
  // clip from its beginning.
  if (action.stopAll) StopInterfaceSounds();
  if (action.hover) m_move.Start();
  if (action.click) m_click.Start();
}

}  // namespace pinxel
