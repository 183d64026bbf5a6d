/*
 * Lists the MIDI outputs: the built-in synthesizer first, then each ALSA port, shown as "MIDI
 * client:port" when the port has no name.
 */
#include "sound/MidiDevices.h"

#include "sound/AlsaMidiPorts.h"

namespace pinxel {

QStringList MidiOutputDevices() {
  QStringList devices{BuiltInSynthesizerName()};
  for (const AlsaPortAddress& port : ListAlsaMidiPorts()) {
    devices << (port.name.isEmpty() ? QStringLiteral("MIDI %1:%2").arg(port.client).arg(port.port) : port.name);
  }
  return devices;
}

}  // namespace pinxel
