/*
 * Builds small in-memory sound files for the sound tests: a WAV clip of a 440 Hz sine, a Standard
 * MIDI File of repeated notes, and a minimal SoundFont 2 bank with one looped sine sample. Each
 * builder fills the payload first. It then writes the headers whose size fields depend on that
 * payload, with little-endian helpers for RIFF data and big-endian ones for MIDI. WriteFile puts
 * the bytes on disk, and WaitFor lets a test pump the Qt event loop until a condition holds or a
 * deadline passes.
 */
#include "tests/sound/SoundFixtures.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <QtEndian>
#include <cmath>
#include <stdexcept>

namespace pinxel {

namespace soundtest {
namespace {

// WAV fields are little-endian, MIDI fields big-endian.
template <bool BigEndian, typename Int>
void AppendInt(QByteArray& out, Int value) {
  // The buffer is sized by the integer type, so each helper writes exactly 4 or 2 bytes.
  char bytes[sizeof(Int)];
  if constexpr (BigEndian)
    qToBigEndian(value, bytes);
  else
    qToLittleEndian(value, bytes);
  out.append(bytes, sizeof(Int));
}
void Append32(QByteArray& out, quint32 value) { AppendInt<false>(out, value); }
void Append16(QByteArray& out, quint16 value) { AppendInt<false>(out, value); }
void AppendBig32(QByteArray& out, quint32 value) { AppendInt<true>(out, value); }
void AppendBig16(QByteArray& out, quint16 value) { AppendInt<true>(out, value); }
// Writes a MIDI variable-length quantity: seven bits per byte, most significant group first, with
// the top bit set on every byte but the last. The groups are collected low to high and then
// appended reversed. For example, 480 collects 0x60 then 0x83 and writes 0x83 0x60, while 0 gives
// the single byte 0x00.
void AppendVlq(QByteArray& out, quint32 value) {
  QByteArray reversed;
  reversed.append(char(value & 0x7f));
  while (value >>= 7) reversed.append(char(0x80 | (value & 0x7f)));
  for (auto i = reversed.size(); i > 0; --i) out.append(reversed[i - 1]);
}

}  // namespace

QByteArray MakeWav(int milliseconds, int sampleRate, int amplitude) {
  // Integer division drops any partial frame: 150 ms at 22050 Hz gives 3307 frames, which is 6614
  // data bytes.
  const int frames = sampleRate * milliseconds / 1000;
  QByteArray data;
  for (int i = 0; i < frames; ++i) {
    const double phase = 2.0 * M_PI * 440.0 * i / sampleRate;
    // The value goes through qint16 first, so a negative sample keeps its two's-complement bits in
    // the unsigned write.
    Append16(data, static_cast<quint16>(static_cast<qint16>(amplitude * std::sin(phase))));
  }
  QByteArray wav("RIFF");
  // The RIFF size counts everything after this field: the 4-byte WAVE tag, the 24-byte fmt chunk
  // and the 8-byte data chunk header make 36, plus the samples.
  Append32(wav, 36 + static_cast<quint32>(data.size()));
  wav.append("WAVEfmt ");
  Append32(wav, 16);
  Append16(wav, 1);  // PCM
  Append16(wav, 1);  // mono
  Append32(wav, static_cast<quint32>(sampleRate));
  // Byte rate here, then block align: 2 bytes per mono 16-bit frame.
  Append32(wav, static_cast<quint32>(sampleRate * 2));
  Append16(wav, 2);
  Append16(wav, 16);
  wav.append("data");
  Append32(wav, static_cast<quint32>(data.size()));
  return wav + data;
}

QByteArray MakeSong(double seconds) {
  constexpr int ticksPerBeat = 480;
  // At 120 beats a minute there are two beats a second, so 1.5 s gives 3 notes, and anything under
  // 1 s still gives one.
  const int beats = std::max(1, static_cast<int>(seconds * 2));
  QByteArray track;
  // Every event is preceded by its delta time as a variable-length quantity.
  AppendVlq(track, 0);
  track.append("\xff\x51\x03\x07\xa1\x20", 6);  // 500000 us a quarter: 120 bpm
  AppendVlq(track, 0);
  track.append("\xc0\x00", 2);  // piano
  for (int beat = 0; beat < beats; ++beat) {
    AppendVlq(track, 0);
    track.append("\x90\x3c\x50", 3);
    // Each note is released 480 ticks, one beat, after it starts, and the next note starts at
    // once.
    AppendVlq(track, ticksPerBeat);
    track.append("\x80\x3c\x00", 3);
  }
  AppendVlq(track, 0);
  track.append("\xff\x2f\x00", 3);
  QByteArray song("MThd");
  AppendBig32(song, 6);
  AppendBig16(song, 0);
  AppendBig16(song, 1);
  AppendBig16(song, ticksPerBeat);
  song.append("MTrk");
  // The track length is known only once the whole track is built, which is why the header is
  // assembled last.
  AppendBig32(song, static_cast<quint32>(track.size()));
  return song + track;
}

namespace {
// A RIFF chunk: tag, little-endian size, data padded to an even length.
QByteArray Chunk(const char* tag, const QByteArray& data) {
  QByteArray chunk(tag, 4);
  Append32(chunk, static_cast<quint32>(data.size()));
  chunk += data;
  // For example, 5 data bytes give size 5 in the header plus a sixth zero byte; the size field
  // never counts the pad.
  if (data.size() % 2) chunk.append('\0');
  return chunk;
}
QByteArray List(const char* type, const QByteArray& chunks) { return Chunk("LIST", QByteArray(type, 4) + chunks); }
// Pads a shorter name with zero bytes to 20, or cuts a longer one to 20.
QByteArray Name20(const char* name) { return QByteArray(name).leftJustified(20, '\0', true); }
// Two little-endian 16-bit values, the 4-byte record shape this file uses for bags and generators
// alike.
QByteArray Gen(quint16 oper, quint16 amount) {
  QByteArray record;
  Append16(record, oper);
  Append16(record, amount);
  return record;
}
}  // namespace

QByteArray MakeSoundFont() {
  constexpr int sampleRate = 22050;
  constexpr int frames = 2205;  // 44 whole periods of 440 Hz: it loops without a click
  QByteArray samples;
  for (int i = 0; i < frames; ++i)
    Append16(samples, static_cast<quint16>(static_cast<qint16>(8000 * std::sin(2.0 * M_PI * 440.0 * i / sampleRate))));
  samples.append(QByteArray(46 * 2, '\0'));  // the zero frames the format asks for after each sample

  QByteArray version;
  // Version 2.1, written as two 16-bit words.
  Append16(version, 2);
  Append16(version, 1);
  const QByteArray info =
      Chunk("ifil", version) + Chunk("isng", QByteArray("EMU8000", 8)) + Chunk("INAM", QByteArray("Test\0\0", 6));

  QByteArray phdr;  // the preset, then the terminal record
  // Each preset record is 38 bytes: a 20-byte name, three 16-bit fields and 12 zero bytes. The
  // terminal record's bag index 1 closes the first preset's range of bags.
  for (const auto& [name, bag] : {std::pair{"Tone", 0}, std::pair{"EOP", 1}}) {
    phdr += Name20(name);
    Append16(phdr, 0);  // program
    Append16(phdr, 0);  // bank
    Append16(phdr, static_cast<quint16>(bag));
    phdr.append(QByteArray(12, '\0'));  // library, genre, morphology
  }
  const QByteArray bags = Gen(0, 0) + Gen(1, 0);  // one zone with one generator, terminal
  const QByteArray noModulators(10, '\0');
  const QByteArray pgen = Gen(41, 0) + Gen(0, 0);  // instrument 0
  QByteArray inst = Name20("Tone");
  Append16(inst, 0);
  inst += Name20("EOI");
  Append16(inst, 1);
  const QByteArray ibag = Gen(0, 0) + Gen(2, 0);                // one zone with two generators
  const QByteArray igen = Gen(54, 1) + Gen(53, 0) + Gen(0, 0);  // looped, sample 0
  QByteArray shdr = Name20("Sine");
  // Start, end, loop start, loop end and sample rate; the loop spans the whole sample.
  for (quint32 value : {0u, quint32(frames), 0u, quint32(frames), quint32(sampleRate)}) Append32(shdr, value);
  shdr.append(char(69));  // A4
  shdr.append(char(0));
  Append16(shdr, 0);
  Append16(shdr, 1);  // mono
  shdr += Name20("EOS");
  // Zero-fills the rest of the terminal record, so both sample records are 46 bytes.
  shdr.append(QByteArray(26, '\0'));
  const QByteArray pdta = Chunk("phdr", phdr) + Chunk("pbag", bags) + Chunk("pmod", noModulators) +
                          Chunk("pgen", pgen) + Chunk("inst", inst) + Chunk("ibag", ibag) +
                          Chunk("imod", noModulators) + Chunk("igen", igen) + Chunk("shdr", shdr);

  const QByteArray body =
      QByteArray("sfbk") + List("INFO", info) + List("sdta", Chunk("smpl", samples)) + List("pdta", pdta);
  // The body holds the form type, then the three lists in the order INFO, sdta, pdta.
  return Chunk("RIFF", body);
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // A short write counts as a failure, the same as a failed open.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
    throw std::runtime_error("cannot write test file " + path.toStdString());
}

bool WaitFor(const std::function<bool()>& done, int milliseconds) {
  QDeadlineTimer deadline(milliseconds);
  // The condition is checked before the deadline, so one that is already true returns true even
  // with 0 ms.
  while (!done()) {
    if (deadline.hasExpired()) return false;
    // Runs pending events for at most 10 ms so queued events and timers get delivered, then sleeps
    // briefly rather than spinning.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
  return true;
}

}  // namespace soundtest

}  // namespace pinxel
