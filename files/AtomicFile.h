#pragma once
#include <QByteArrayView>
#include <QString>

#include <initializer_list>

namespace pinxel {

// Replaces the file `path` with `pieces` written one after another, so that whoever reads it,
// and whatever ends the program meanwhile (a kill, a crash, a full disk), finds either the old
// file or the complete new one. The bytes go to a hidden temporary file in the same folder
// (".NAME.XXXXXX.part"), are flushed to the disk and only then renamed over `path`; an old
// file's permissions are kept. Answers 0, or the errno of the step that failed: the old file
// then stands as it was and the temporary file is gone. Temporary files that a killed writer
// left for the same name are removed on the way.
int ReplaceFileAtomically(const QString& path, std::initializer_list<QByteArrayView> pieces);

}  // namespace pinxel
