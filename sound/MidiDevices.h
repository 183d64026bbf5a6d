#pragma once

#include "sound/SoundSystem.h"

#include <QString>
#include <QStringList>

namespace pinxel {

// The MIDI output devices by index, as the settings dialog lists them and the "MIDIPort"
// setting counts them: [0] the built-in synthesizer, then the ALSA sequencer's writable
// MIDI ports in the order ALSA lists them.
QStringList MidiOutputDevices();

}  // namespace pinxel
