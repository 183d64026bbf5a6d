/*
 * Finds the ALSA sequencer ports that accept MIDI and sends channel messages to one of them.
 * ListPorts walks every client and each of its ports, keeping only writable, subscribable
 * generic-MIDI ports. ListAlsaMidiPorts and Open both call it, so an index means the same port in
 * both. Open opens a non-blocking output sequencer, creates a readable port of its own and
 * connects that port to the chosen one. Send turns a raw channel message into a sequencer event
 * for that connection.
 */
#include "sound/AlsaMidiPorts.h"

#include <QFile>
#include <alsa/asoundlib.h>
#include <stdexcept>

namespace pinxel {

namespace {

// Opening the sequencer where the kernel has none only prints ALSA's complaints.
bool HasSequencer() { return QFile::exists(QStringLiteral("/dev/snd/seq")); }

// Closes the sequencer on every return path of ListAlsaMidiPorts, whether or not ports were found.
struct SeqHandle {
  snd_seq_t* seq = nullptr;
  ~SeqHandle() {
    if (seq) snd_seq_close(seq);
  }
};

bool IsWritableMidiPort(snd_seq_port_info_t* info) {
  const unsigned int caps = snd_seq_port_info_get_capability(info);
  const unsigned int wanted = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
  // Both write and subscribe-write are required because Open reaches the port by subscription;
  // ports marked no-export are left out.
  if ((caps & wanted) != wanted || (caps & SND_SEQ_PORT_CAP_NO_EXPORT)) return false;
  return (snd_seq_port_info_get_type(info) & SND_SEQ_PORT_TYPE_MIDI_GENERIC) != 0;
}

std::vector<AlsaPortAddress> ListPorts(snd_seq_t* seq) {
  std::vector<AlsaPortAddress> ports;
  snd_seq_client_info_t* client = nullptr;
  snd_seq_port_info_t* port = nullptr;
  snd_seq_client_info_alloca(&client);
  snd_seq_port_info_alloca(&port);
  const int self = snd_seq_client_id(seq);
  // Starting at -1 makes the first query return the first client; the port loop starts the same
  // way.
  snd_seq_client_info_set_client(client, -1);
  while (snd_seq_query_next_client(seq, client) >= 0) {
    const int id = snd_seq_client_info_get_client(client);
    // The system client and this program's own client are never offered as outputs.
    if (id == SND_SEQ_CLIENT_SYSTEM || id == self) continue;
    snd_seq_port_info_set_client(port, id);
    snd_seq_port_info_set_port(port, -1);
    while (snd_seq_query_next_port(seq, port) >= 0) {
      if (!IsWritableMidiPort(port)) continue;
      ports.push_back({id, snd_seq_port_info_get_port(port), QString::fromUtf8(snd_seq_port_info_get_name(port))});
    }
  }
  return ports;
}

[[noreturn]] void ThrowOpenError(int index) {
  // The number in the message counts from one, so index 0 is reported as device 1.
  const QString text = QStringLiteral("Výstupní zařízení MIDI č. %1 nelze otevřít.").arg(index + 1);
  throw std::runtime_error(text.toStdString());
}

}  // namespace

std::vector<AlsaPortAddress> ListAlsaMidiPorts() {
  if (!HasSequencer()) return {};
  SeqHandle handle;
  if (snd_seq_open(&handle.seq, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0) return {};
  return ListPorts(handle.seq);
}

void AlsaMidiOutput::SeqCloser::operator()(_snd_seq* seq) const { snd_seq_close(seq); }

std::unique_ptr<AlsaMidiOutput> AlsaMidiOutput::Open(int index) {
  if (index < 0 || !HasSequencer()) ThrowOpenError(index);
  snd_seq_t* raw = nullptr;
  if (snd_seq_open(&raw, "default", SND_SEQ_OPEN_OUTPUT, SND_SEQ_NONBLOCK) < 0) ThrowOpenError(index);
  // From here the output owns the sequencer, so every later throw closes it through SeqCloser.
  std::unique_ptr<AlsaMidiOutput> output(new AlsaMidiOutput());
  output->m_seq.reset(raw);
  const std::vector<AlsaPortAddress> ports = ListPorts(raw);
  if (index >= static_cast<int>(ports.size())) ThrowOpenError(index);
  snd_seq_set_client_name(raw, "Pinxel");
  output->m_ownPort = snd_seq_create_simple_port(raw, "Pinxel", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                                 SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
  if (output->m_ownPort < 0) ThrowOpenError(index);
  // Subscribes the chosen port to the own port; events sent to subscribers in Send then reach it.
  if (snd_seq_connect_to(raw, output->m_ownPort, ports[index].client, ports[index].port) < 0) ThrowOpenError(index);
  return output;
}

AlsaMidiOutput::~AlsaMidiOutput() {
  // Drains pending events before SeqCloser closes the sequencer.
  if (m_seq) snd_seq_drain_output(m_seq.get());
}

void AlsaMidiOutput::Send(uint8_t status, uint8_t data1, uint8_t data2) {
  snd_seq_event_t event;
  snd_seq_ev_clear(&event);
  const int channel = status & 0x0f;
  switch (status & 0xf0) {
    case 0x80: snd_seq_ev_set_noteoff(&event, channel, data1, data2); break;
    case 0x90: snd_seq_ev_set_noteon(&event, channel, data1, data2); break;
    case 0xa0: snd_seq_ev_set_keypress(&event, channel, data1, data2); break;
    case 0xb0: snd_seq_ev_set_controller(&event, channel, data1, data2); break;
    case 0xc0: snd_seq_ev_set_pgmchange(&event, channel, data1); break;
    case 0xd0: snd_seq_ev_set_chanpress(&event, channel, data1); break;
    // The two 7-bit bytes form 0..16383 around a centre of 8192. For example, data1 0x00 with
    // data2 0x40 gives 0, and 0x7F with 0x7F gives 8191.
    case 0xe0: snd_seq_ev_set_pitchbend(&event, channel, ((data2 << 7) | data1) - 8192); break;
    // Status bytes below 0x80 and system messages from 0xF0 on send nothing.
    default: return;
  }
  snd_seq_ev_set_source(&event, m_ownPort);
  snd_seq_ev_set_subs(&event);
  snd_seq_ev_set_direct(&event);
  snd_seq_event_output_direct(m_seq.get(), &event);
}

void AlsaMidiOutput::AllNotesOff() {
  // Controller 123 on channels 0 to 15 silences every held note on the connected port.
  for (uint8_t channel = 0; channel < 16; ++channel) Send(0xb0 | channel, 123, 0);
}

}  // namespace pinxel
