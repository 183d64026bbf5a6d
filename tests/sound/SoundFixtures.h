#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace pinxel {

namespace soundtest {

// A 16-bit mono RIFF WAVE clip of a steady tone.
QByteArray MakeWav(int milliseconds, int sampleRate = 22050, int amplitude = 12000);

// A format-0 Standard MIDI File: 480 ticks per quarter, 120 beats a minute (960 ticks a
// second), one note per beat for `seconds` seconds.
QByteArray MakeSong(double seconds);

// A SoundFont 2 file with one preset (bank 0, program 0) of one looped sine sample: all
// the synthesizer needs to load and play a song, at a fraction of a real soundfont's size.
QByteArray MakeSoundFont();

void WriteFile(const QString& path, const QByteArray& bytes);

// Runs the event loop until `done` holds or the time is up; the final value of `done`.
bool WaitFor(const std::function<bool()>& done, int milliseconds);

}  // namespace soundtest

}  // namespace pinxel
