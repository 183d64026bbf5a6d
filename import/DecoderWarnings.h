#pragma once
#include <QString>

namespace pinxel {

// Collects the warnings Qt's image readers (logging category qt.gui.imageio...) give on
// this thread while it lives. They report a corrupt file ("Corrupt JPEG data") only as a
// warning and hand back what they could decode; the import takes such a warning for damage. Other threads'
// messages are untouched, and every message still reaches the handler installed before.
class DecoderWarnings {
public:
  DecoderWarnings();
  ~DecoderWarnings();
  DecoderWarnings(const DecoderWarnings&) = delete;
  DecoderWarnings& operator=(const DecoderWarnings&) = delete;

  bool Any() const { return !m_first.isEmpty(); }
  const QString& First() const { return m_first; }
  void Add(const QString& message) {
    if (m_first.isEmpty()) m_first = message.isEmpty() ? QStringLiteral("?") : message;
  }

private:
  DecoderWarnings* m_outer;
  QString m_first;
};

}  // namespace pinxel
