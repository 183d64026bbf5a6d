/*
 * Checks a Standard MIDI File in memory before playback. CheckMidiData walks the header and chunks
 * with a bounds-checked Reader, hands each MTrk chunk to CheckTrack for an event-by-event check,
 * and fills MidiSong only when everything passes. ReadMidiSong reads the file whole, runs the
 * check and turns any problem into a std::runtime_error that names the file.
 */
#include "sound/MidiFileCheck.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <stdexcept>

namespace pinxel {

namespace {

// A cursor over a byte range: every read returns false rather than reading past the end, and a
// failed Byte or Peek leaves the position where it was.
class Reader {
public:
  Reader(const char* data, qint64 size) : m_data(reinterpret_cast<const uint8_t*>(data)), m_size(size) {}
  bool AtEnd() const { return m_pos >= m_size; }
  qint64 Left() const { return m_size - m_pos; }
  bool Byte(uint8_t& value) {
    if (m_pos >= m_size) return false;
    value = m_data[m_pos++];
    return true;
  }
  bool Peek(uint8_t& value) const {
    if (m_pos >= m_size) return false;
    value = m_data[m_pos];
    return true;
  }
  // Reads the most significant byte first, so 00 00 00 06 gives 6; returns false if the data ends
  // partway.
  bool BigEndian(int bytes, quint32& value) {
    value = 0;
    for (int i = 0; i < bytes; ++i) {
      uint8_t b = 0;
      if (!Byte(b)) return false;
      value = (value << 8) | b;
    }
    return true;
  }
  // A variable-length quantity: at most four bytes.
  bool Vlq(quint32& value) {
    // Each byte adds seven bits, and a set high bit means another byte follows: 0x81 0x00 gives
    // 1<<7 | 0 = 128. A fourth byte that still has its high bit set fails.
    value = 0;
    for (int i = 0; i < 4; ++i) {
      uint8_t b = 0;
      if (!Byte(b)) return false;
      value = (value << 7) | (b & 0x7f);
      if (!(b & 0x80)) return true;
    }
    return false;
  }
  bool Skip(qint64 count) {
    if (count < 0 || count > Left()) return false;
    m_pos += count;
    return true;
  }
  // Compares the next four bytes without consuming them; callers Skip past the tag themselves.
  bool Tag(const char* expected) {
    if (Left() < 4) return false;
    const bool same = std::equal(expected, expected + 4, reinterpret_cast<const char*>(m_data + m_pos));
    return same;
  }

private:
  const uint8_t* m_data;
  qint64 m_size;
  qint64 m_pos = 0;
};

// Program change (0xC0) and channel pressure (0xD0) carry one data byte; the other channel
// messages carry two.
int DataBytes(uint8_t status) {
  const uint8_t kind = status & 0xf0;
  return (kind == 0xc0 || kind == 0xd0) ? 1 : 2;
}

// One track's events; the track's length in ticks, or -1 when damaged.
qint64 CheckTrack(Reader track) {
  // Ticks add up the deltas. `running` keeps the last channel status for running status, and meta
  // and system-exclusive events clear it.
  qint64 ticks = 0;
  uint8_t running = 0;
  while (!track.AtEnd()) {
    quint32 delta = 0;
    if (!track.Vlq(delta)) return -1;
    ticks += delta;
    uint8_t status = 0;
    if (!track.Peek(status)) return -1;
    // A set high bit begins a new status and is consumed; otherwise the byte is data, left unread,
    // and the running status applies to it.
    if (status & 0x80) {
      track.Byte(status);
    } else {
      if (!running) return -1;  // data without a status byte
      status = running;
    }
    if (status == 0xff) {
      uint8_t type = 0;
      quint32 length = 0;
      // A meta event is its type, a length and that many bytes, all of which must lie inside the
      // track.
      if (!track.Byte(type) || !track.Vlq(length) || !track.Skip(length)) return -1;
      running = 0;
      if (type == 0x2f) return ticks;  // end of track
    } else if (status == 0xf0 || status == 0xf7) {
      quint32 length = 0;
      if (!track.Vlq(length) || !track.Skip(length)) return -1;
      running = 0;
    } else if (status >= 0xf0) {
      return -1;  // no other system message belongs in a file
    } else {
      running = status;
      for (int i = 0; i < DataBytes(status); ++i) {
        uint8_t data = 0;
        // Data bytes must have the high bit clear; a status byte here means the event is cut
        // short.
        if (!track.Byte(data) || (data & 0x80)) return -1;
      }
    }
  }
  return ticks;  // a missing end-of-track event is tolerated
}

}  // namespace

QString CheckMidiData(const QByteArray& bytes, MidiSong& song) {
  if (bytes.isEmpty()) return QStringLiteral("soubor je prázdný");
  Reader file(bytes.constData(), bytes.size());
  quint32 headerLength = 0, format = 0, tracks = 0, division = 0;
  if (!file.Tag("MThd")) return QStringLiteral("není to soubor MIDI");
  // Passes over the tag that Tag only compared.
  file.Skip(4);
  // A header shorter than 6 bytes can't hold format, tracks and division; any bytes past those six
  // are skipped.
  if (!file.BigEndian(4, headerLength) || headerLength < 6 || !file.BigEndian(2, format) ||
      !file.BigEndian(2, tracks) || !file.BigEndian(2, division) || !file.Skip(headerLength - 6))
    return QStringLiteral("soubor MIDI je poškozený");
  // Only formats 0 to 2 are accepted, and zero tracks or a zero division is refused.
  if (format > 2 || tracks == 0 || division == 0) return QStringLiteral("soubor MIDI je poškozený");

  int found = 0;
  qint64 longest = 0;
  // Stops once the declared number of tracks is found; trailing bytes too few for an 8-byte chunk
  // header are ignored.
  while (found < static_cast<int>(tracks) && file.Left() >= 8) {
    const bool isTrack = file.Tag("MTrk");
    file.Skip(4);
    quint32 length = 0;
    file.BigEndian(4, length);
    // A chunk that claims more bytes than remain is cut off.
    if (length > file.Left()) return QStringLiteral("soubor MIDI je poškozený");
    if (isTrack) {
      // The chunk data's offset is the bytes consumed so far; for the first track after a 6-byte
      // header it is 14 + 8 = 22.
      const qint64 offset = bytes.size() - file.Left();
      const qint64 ticks = CheckTrack(Reader(bytes.constData() + offset, length));
      if (ticks < 0) return QStringLiteral("soubor MIDI je poškozený");
      // The song's length is the end tick of its longest track.
      longest = std::max(longest, ticks);
      ++found;
    }
    file.Skip(length);  // chunks of unknown kinds are passed over
  }
  // Fewer MTrk chunks than the header declares means the file is cut short.
  if (found < static_cast<int>(tracks)) return QStringLiteral("soubor MIDI je poškozený");
  // A song of no length would end as soon as it started, over and over.
  if (longest == 0) return QStringLiteral("skladba je prázdná");
  // The song is filled only on success; a failed check leaves it untouched.
  song.bytes = bytes;
  song.tracks = found;
  song.totalTicks = longest;
  return {};
}

MidiSong ReadMidiSong(const QString& path) {
  // Builds the exception with the path in native separators and the Czech reason.
  const auto fail = [&path](const QString& reason) {
    const QString text =
        QStringLiteral("Nelze přehrát skladbu \"%1\": %2.").arg(QDir::toNativeSeparators(path), reason);
    return std::runtime_error(text.toStdString());
  };
  QFile file(path);
  if (!file.exists()) throw fail(QStringLiteral("soubor neexistuje"));
  if (!file.open(QIODevice::ReadOnly)) throw fail(QStringLiteral("soubor nelze otevřít"));
  const QByteArray bytes = file.readAll();
  // readAll alone does not report a failed read, so the device error is checked afterwards.
  if (file.error() != QFileDevice::NoError) throw fail(QStringLiteral("soubor nelze přečíst"));
  MidiSong song;
  const QString problem = CheckMidiData(bytes, song);
  if (!problem.isEmpty()) throw fail(problem);
  return song;
}

}  // namespace pinxel
