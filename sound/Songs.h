#pragma once

#include <QString>
#include <random>

namespace pinxel {

// The song to play next, as a full path. The songs are the "*.mid" entries of the Media
// folder beside the program (letter case ignored), listed afresh on every call, in
// listing order.
//  - `current` names a listed song (its file name, compared exactly): the entry after it,
//    wrapping to the first after the last.
//  - otherwise (also for an empty `current`): a uniformly drawn entry among all but the
//    last one of the listing; the only entry when there is one.
// Throws std::runtime_error when the folder holds no song.
QString ChooseSong(const QString& current, const QString& programFolder, std::mt19937& random);

// The music volume after a step of the volume keys, kept within 0..255.
int ChangedVolume(int level, int step);

}  // namespace pinxel
