#pragma once

#include "files/JoinPath.h"

#include <QString>
#include <QStringList>

namespace pinxel {

// The Media folder beside the program and the files in it. Names are matched without
// regard to letter case, as the media were always named: "media" and "Media" are the
// same folder, "BARVA1.WAV" matches "barva*.wav".

// The program folder's entry named "media" in any letter case (an exact "Media" wins
// over other spellings); "<programFolder>/Media" when there is none.
QString MediaFolder(const QString& programFolder);

// Names of the entries of `folder` matching the wildcard `pattern` case-insensitively,
// in the order the directory listing returns them. Every kind of entry counts (hidden
// files and folders too). An unreadable or missing folder gives an empty list.
QStringList ListMatchingEntries(const QString& folder, const QString& pattern);

// The full path of `name` in `folder`, matched case-insensitively (an exact match wins);
// the plain join when no entry matches.
QString FindEntry(const QString& folder, const QString& name);

}  // namespace pinxel
