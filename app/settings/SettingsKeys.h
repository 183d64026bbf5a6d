#pragma once
#include <QString>

namespace pinxel {

// The settings file's section, keys and defaults in one place.
namespace SettingsKeys {
inline const QString Section = QStringLiteral("MAIN");
inline const QString MidiPort = QStringLiteral("MIDIPort");  // index of the MIDI output device
inline constexpr int MidiPortDefault = 0;
inline const QString NoPrint = QStringLiteral("notisk");  // hides the print and save buttons
inline constexpr bool NoPrintDefault = false;
}  // namespace SettingsKeys

}  // namespace pinxel
