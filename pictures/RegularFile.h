#pragma once
#include <QString>

class QFile;

namespace pinxel {

// What opening a file for reading came to.
enum class OpenedFile { Regular, Folder, Special, Failed };

// Opens `path` read-only when it is a regular file (a link to one counts). A folder, FIFO,
// socket or device is refused by its type before it is opened: opening a FIFO waits for a
// writer that never comes, and opening a device can wake it. Should the entry change between
// the look and the open, the open itself does not wait and the type is checked again.
// On anything but Regular, `error` gets the reason and `file` stays closed; `errorNumber`, when
// given, the errno of a failed open (0 for the other outcomes).
OpenedFile OpenRegularFile(QFile& file, const QString& path, QString& error, int* errorNumber = nullptr);

}  // namespace pinxel
