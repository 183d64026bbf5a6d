#pragma once
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace pinxel {

// Renders of vector artwork kept on disk between runs, so that a start shows its buttons
// and splash by reading pixels rather than rendering the artwork again. A render is filed
// under its artwork's own bytes and its size: artwork that changes is simply not found.
// Everything here is best effort: a file that is missing, cut short or of another kind is
// treated as not there, and a folder that cannot be written keeps nothing.
class RenderStore {
public:
  explicit RenderStore(QString folder);

  const QString& Folder() const { return m_folder; }

  // How a render comes back: copied into memory of its own, or mapped straight from its file
  // (no copy: for a large render kept only briefly, since a file cut short while mapped
  // would fault on reading).
  enum class Access { Copied, Mapped };

  // The render of the artwork with this key at exactly `size`; a null image when the
  // store has none that can be used.
  QImage Load(const QByteArray& artKey, QSize size, Access access = Access::Copied) const;
  // Keeps `render` under the key and its size: an RGB32 render comes back as RGB32, any
  // other as premultiplied ARGB.
  void Save(const QByteArray& artKey, const QImage& render) const;

  // The same, later: the render is queued until SavePending(), so that writing files does
  // not hold up a start. Safe from several threads.
  void SaveLater(const QByteArray& artKey, const QImage& render) const;
  void SavePending() const;

  // The key of artwork with these bytes.
  static QByteArray ArtKey(const QByteArray& artwork);

  // The store the program's pictures use; none unless the program sets one (tests and
  // tools render without keeping anything).
  static void SetShared(std::shared_ptr<const RenderStore> store);
  static std::shared_ptr<const RenderStore> Shared();

  // The program's store folder in the user's cache folder, named after the program and
  // toolkit versions (their renders may differ). Empty when there is no cache folder. The
  // first save of a run removes the stores of other versions beside it.
  static QString ProgramFolder(const QString& cacheFolder, const QString& version);

  // A store that grew past this (many screen sizes, many art versions) starts afresh at
  // the first save of a run.
  static constexpr qint64 MaxBytes = qint64(96) << 20;

private:
  QString FilePath(const QByteArray& artKey, QSize size) const;
  void TrimOnce() const;

  QString m_folder;
  mutable std::once_flag m_trimmed;
  mutable std::mutex m_pendingMutex;
  mutable std::vector<std::pair<QByteArray, QImage>> m_pending;
};

}  // namespace pinxel
