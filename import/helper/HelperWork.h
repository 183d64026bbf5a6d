#pragma once
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

namespace pinxel {

// What the helper answers (import/client/HelperProtocol.h): the exit status, the picture file
// on success with its warnings, or the message.
struct HelperReply {
  int exitCode = 0;
  QByteArray picture;
  QStringList warnings;
  QString message;
};

// Makes the picture file of the image `input` as the helper's `arguments` (without the program)
// ask. Never throws.
HelperReply RunHelperRequest(const QStringList& arguments, QIODevice& input);

}  // namespace pinxel
