#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

struct _snd_seq;

namespace pinxel {

// The ALSA sequencer's writable MIDI ports, the further MIDI output devices after the
// built-in synthesizer. Without a sequencer (no /dev/snd/seq) there are none.
struct AlsaPortAddress {
  int client = 0;
  int port = 0;
  QString name;
};
std::vector<AlsaPortAddress> ListAlsaMidiPorts();

// An open connection to one of those ports. Sending never blocks: an event the port
// can't take right now is dropped.
class AlsaMidiOutput {
public:
  // `index` counts in the order of ListAlsaMidiPorts(). Throws std::runtime_error when
  // the port does not exist or can't be opened.
  static std::unique_ptr<AlsaMidiOutput> Open(int index);
  ~AlsaMidiOutput();
  AlsaMidiOutput(const AlsaMidiOutput&) = delete;
  AlsaMidiOutput& operator=(const AlsaMidiOutput&) = delete;

  // A channel message: status byte (0x80..0xEF) and its data bytes.
  void Send(uint8_t status, uint8_t data1, uint8_t data2 = 0);
  // Controller 123 (all notes off) on all 16 channels.
  void AllNotesOff();

private:
  AlsaMidiOutput() = default;
  struct SeqCloser {
    void operator()(_snd_seq* seq) const;
  };
  std::unique_ptr<_snd_seq, SeqCloser> m_seq;
  int m_ownPort = -1;
};

}  // namespace pinxel
