#pragma once

#include <QByteArray>
#include <QString>

namespace pinxel {

// A Standard MIDI File read whole into memory and checked event by event before it is
// handed to the sequencer, so that a damaged song is reported to the caller (the
// sequencer itself parses on the audio thread, where a failure can't be reported).
struct MidiSong {
  QByteArray bytes;
  int tracks = 0;
  qint64 totalTicks = 0;  // the tick of the last event of the longest track
};

// Throws std::runtime_error naming the file when it can't be read, is empty, is not a
// Standard MIDI File or is damaged.
MidiSong ReadMidiSong(const QString& path);

// The check alone; returns the reason in Czech, or an empty text for a sound file.
QString CheckMidiData(const QByteArray& bytes, MidiSong& song);

}  // namespace pinxel
