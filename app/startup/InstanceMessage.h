#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>

namespace pinxel {

// What a later start of the program hands to the copy already running: the image files named
// on its command line and whether it asked for the settings dialog (`P`).
struct InstanceRequest {
  bool openSettings = false;
  QList<QByteArray> files;  // absolute paths, as the system's bytes

  bool operator==(const InstanceRequest&) const = default;
};

// The bounds of a message the running copy accepts: room for a large "Open with" selection,
// far below what could trouble the window.
namespace InstanceMessageLimits {
inline constexpr qsizetype MaxBytes = 4 * 1024 * 1024;
inline constexpr qsizetype MaxFiles = 20000;
inline constexpr qsizetype MaxPathBytes = 4096;  // the system's longest path
}  // namespace InstanceMessageLimits

// The request on the wire: a header naming the message, then one record per item, each ended
// by a NUL byte (which no path holds): "S" asks for the settings dialog, "F" and an absolute
// path names a file; an empty record ends the message. Empty when the request exceeds the
// limits.
QByteArray EncodeInstanceRequest(const InstanceRequest& request);

// The request of a message, or nothing for any message that is not exactly such a one within
// the limits: another header, an unknown record, a relative path, a second "S", a missing end
// or anything after it.
std::optional<InstanceRequest> DecodeInstanceRequest(QByteArrayView message);

// The request of a command line as the system gave it (`arguments[0]` is the program). The
// toolkit has not taken its own options out yet: those are skipped with their values here.
InstanceRequest RequestOfCommandLine(const QList<QByteArray>& arguments);

}  // namespace pinxel
