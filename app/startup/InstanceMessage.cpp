/*
 * Builds and checks the NUL-separated message that a later start sends to the running copy, and
 * turns a raw command line into such a request. Encoding returns an empty array for anything
 * outside InstanceMessageLimits. Decoding reads records in order and rejects the whole message at
 * the first irregular one. Before anything else sees the command line, its reader drops the
 * toolkit's own options and their values.
 */
#include "app/startup/InstanceMessage.h"

#include "app/window/ImportRequests.h"

#include <QString>
#include <QStringList>

#include <array>

namespace pinxel {

namespace {
constexpr QByteArrayView Header = "pinxel-open-1";
constexpr char SettingsRecord = 'S';
constexpr char FileRecord = 'F';

// The toolkit's options that take a value (the next argument), as the application object would
// take them out of the command line.
bool TakesValue(QByteArrayView option) {
  static constexpr std::array<QByteArrayView, 13> options = {
      "-platform", "-platformpluginpath", "-platformtheme", "-plugin",      "-display",  "-style", "-stylesheet",
      "-session",  "-qwindowgeometry",    "-qwindowtitle",  "-qwindowicon", "-geometry", "-title"};
  // Dropping one dash turns "--style" into "-style", so both spellings match the list.
  if (option.startsWith("--")) option = option.sliced(1);
  for (const QByteArrayView known : options)
    if (option == known) return true;
  return false;
}
}  // namespace

QByteArray EncodeInstanceRequest(const InstanceRequest& request) {
  using namespace InstanceMessageLimits;
  // Checked before anything is built, so an oversized list costs no work.
  if (request.files.size() > MaxFiles) return {};
  QByteArray message = Header.toByteArray() + '\0';
  if (request.openSettings) message += QByteArray(1, SettingsRecord) + '\0';
  for (const QByteArray& file : request.files) {
    // A relative, too long or NUL-holding path voids the whole request, since a NUL inside it
    // would split its record.
    if (!file.startsWith('/') || file.size() > MaxPathBytes || file.contains('\0')) return {};
    message += FileRecord + file + '\0';
  }
  message += '\0';  // the empty record that ends it
  // Example: one file "/a.png" gives the 13-byte header plus its NUL (14), then 'F', 6 bytes and a
  // NUL (8), then the end's NUL: 23 bytes.
  return message.size() <= MaxBytes ? message : QByteArray();
}

std::optional<InstanceRequest> DecodeInstanceRequest(QByteArrayView message) {
  using namespace InstanceMessageLimits;
  // Two NULs are needed: the last record's own and the empty end record.
  if (message.size() > MaxBytes || !message.endsWith(QByteArrayView("\0\0", 2))) return std::nullopt;
  message.chop(1);  // the end; every record before it ends with its own NUL
  InstanceRequest request;
  bool headerSeen = false;
  qsizetype start = 0;
  while (start < message.size()) {
    // This is never -1, because after the chop the view still ends with a NUL.
    const qsizetype end = message.indexOf('\0', start);
    const QByteArrayView record = message.sliced(start, end - start);
    start = end + 1;
    // The first record must be the header; any other first record rejects the message.
    if (!headerSeen) {
      if (record != Header) return std::nullopt;
      headerSeen = true;
    } else if (record.isEmpty()) {
      return std::nullopt;  // an end before the end
    } else if (record == QByteArrayView(&SettingsRecord, 1)) {
      // A second settings record makes the message malformed rather than being ignored.
      if (request.openSettings) return std::nullopt;
      request.openSettings = true;
    } else if (record.startsWith(FileRecord)) {
      const QByteArrayView path = record.sliced(1);
      // The count is checked before appending, so at most MaxFiles paths are kept; a NUL cannot
      // occur because records are split on it.
      if (!path.startsWith('/') || path.size() > MaxPathBytes || request.files.size() >= MaxFiles) return std::nullopt;
      request.files << path.toByteArray();
    } else {
      return std::nullopt;
    }
  }
  if (!headerSeen) return std::nullopt;
  return request;
}

InstanceRequest RequestOfCommandLine(const QList<QByteArray>& arguments) {
  QList<QByteArray> own;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    // With i > 0, argument 0 (the program) is always kept. Example:
    // {"pinxel","-style","fusion","a.png"} leaves {"pinxel","a.png"}.
    if (i > 0 && TakesValue(arguments[i])) {
      ++i;  // and its value
      continue;
    }
    own << arguments[i];
  }
  QStringList words;
  // Only the settings check gets decoded text; the picture paths stay as the system's bytes.
  for (const QByteArray& word : own) words << QString::fromLocal8Bit(word);
  return {OpensSettingsFirst(words), PictureFileArguments(own)};
}

}  // namespace pinxel
