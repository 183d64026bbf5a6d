#pragma once
#include <QByteArray>
#include <QtGlobal>
#include <functional>
#include <limits>

class QIODevice;

namespace pinxel {

// The little stream interface the block stream needs: read up to n bytes, write n bytes,
// and the total size of the source. Stream failures are exceptions; a read of 0 bytes is
// the end of the data.
class ByteSource {
public:
  virtual ~ByteSource() = default;
  virtual qint64 Read(char* data, qint64 maxSize) = 0;  // count read, 0 at the end
  virtual qint64 TotalSize() const = 0;
};

class ByteSink {
public:
  virtual ~ByteSink() = default;
  virtual qint64 Write(const char* data, qint64 size) = 0;  // count written
  // Optional direct access, saving a copy: room for `size` bytes after what was written, which
  // the caller fills and then keeps with Commit (count kept) or drops with Commit(0).
  // nullptr when the sink offers no such room.
  virtual char* Reserve(qint64 size) {
    (void)size;
    return nullptr;
  }
  virtual qint64 Commit(qint64 size) {
    (void)size;
    return 0;
  }
};

// Reads from an open device at its current position.
class DeviceSource final : public ByteSource {
public:
  explicit DeviceSource(QIODevice& device) : m_device(device) {}
  qint64 Read(char* data, qint64 maxSize) override;
  qint64 TotalSize() const override;

private:
  QIODevice& m_device;
};

// Writes to an open device at its current position.
class DeviceSink final : public ByteSink {
public:
  explicit DeviceSink(QIODevice& device) : m_device(device) {}
  qint64 Write(const char* data, qint64 size) override;

private:
  QIODevice& m_device;
};

// Reads from bytes held elsewhere (not copied; they must outlive the source).
class MemorySource final : public ByteSource {
public:
  MemorySource(const char* data, qint64 size) : m_data(data), m_size(size) {}
  explicit MemorySource(const QByteArray& bytes) : MemorySource(bytes.constData(), bytes.size()) {}
  explicit MemorySource(QByteArray&&) = delete;  // the bytes would be gone before the reads
  qint64 Read(char* data, qint64 maxSize) override;
  qint64 TotalSize() const override { return m_size; }
  qint64 Position() const { return m_position; }

private:
  const char* m_data;
  qint64 m_size;
  qint64 m_position = 0;
};

// Appends to a byte array, keeping at most `limit` bytes in all (the array's own size
// counts); a write beyond the limit is cut short. `rule`, when given, sets the limit from the
// content itself: it sees the bytes held so far and returns the limit, or -1 while it cannot
// tell yet.
class ByteArraySink final : public ByteSink {
public:
  using LimitRule = std::function<qint64(const char* data, qint64 size)>;
  explicit ByteArraySink(QByteArray& bytes, qint64 limit = std::numeric_limits<qint64>::max(), LimitRule rule = {})
      : m_bytes(bytes), m_limit(limit), m_rule(std::move(rule)) {}
  qint64 Write(const char* data, qint64 size) override;
  char* Reserve(qint64 size) override;
  qint64 Commit(qint64 size) override;
  // Makes room for `total` bytes in all before they come (the caller bounds `total`).
  void ReserveTotal(qint64 total);

private:
  qint64 Keep(qint64 before, qint64 size);
  QByteArray& m_bytes;
  qint64 m_limit;
  LimitRule m_rule;
  qint64 m_reservedAt = -1;
};

}  // namespace pinxel
