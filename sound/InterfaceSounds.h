#pragma once

#include "sound/ButtonSounds.h"
#include "sound/SoundSystem.h"
#include "sound/WavePlayer.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <random>
#include <vector>

namespace pinxel {

// The main window's interface clips: the hover, click and erase clips of the buttons and
// the spoken colour names of the fill tool. There is no mute: the music switch does not
// touch them.
//
// Loading reports problems instead of throwing, so the window can show them in ONE
// message box and go on: each function returns one text per file that could not be
// loaded (empty when all went well). A colour name that fails is left out of the list;
// an interface clip that fails leaves its player silent. A missing Media folder or no
// "barva*.wav" at all is not a problem.
// User-interface thread only.
class InterfaceSounds : public ClipSounds {
public:
  InterfaceSounds() = default;
  InterfaceSounds(const InterfaceSounds&) = delete;
  InterfaceSounds& operator=(const InterfaceSounds&) = delete;

  // Every "barva*.wav" of the Media folder (letter case ignored), in listing order.
  // Replaces any colour names loaded before.
  QStringList LoadColourSounds(const QString& programFolder) override;
  // "select.wav" (hover), "down.wav" (click), "smazat.wav" (erase), in that order.
  QStringList LoadInterfaceSounds(const QString& programFolder) override;

  // Starts one colour name drawn uniformly from the shared generator; a name that is
  // still sounding goes on and is not restarted. Nothing at all when there are no names.
  void PlayColourName(std::mt19937& random) override;
  // Silences the click, hover and erase clips, in that order; colour names play on.
  void StopInterfaceSounds() override;
  // The erase clip that accompanies the picture wipe.
  void StartErase() override;
  // A button moment, as the button-sound rules say.
  void Play(SoundHandler handler, tSoundType type) override;

  const WavePlayer& MovePlayer() const { return m_move; }
  const WavePlayer& ClickPlayer() const { return m_click; }
  const WavePlayer& SmazatPlayer() const { return m_smazat; }
  int ColourSoundCount() const { return static_cast<int>(m_colourSounds.size()); }
  const WavePlayer& ColourSound(int index) const { return *m_colourSounds.at(index); }

private:
  WavePlayer m_move;
  WavePlayer m_click;
  WavePlayer m_smazat;
  std::vector<std::unique_ptr<WavePlayer>> m_colourSounds;
};

}  // namespace pinxel
