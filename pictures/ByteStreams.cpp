#include "pictures/ByteStreams.h"

#include <QIODevice>
#include <algorithm>
#include <cstring>
#include <stdexcept>

qint64 DeviceSource::Read(char* data, qint64 maxSize) {
  // A device may hand out less than asked before its end (pipes, sockets): keep reading
  // until the count is complete or the data has ended.
  qint64 total = 0;
  while (total < maxSize) {
    const qint64 count = device_.read(data + total, maxSize - total);
    if (count < 0) throw std::runtime_error(device_.errorString().toStdString());
    if (count == 0) break;
    total += count;
  }
  return total;
}

qint64 DeviceSource::TotalSize() const { return device_.size(); }

qint64 DeviceSink::Write(const char* data, qint64 size) {
  const qint64 count = device_.write(data, size);
  if (count < 0) throw std::runtime_error(device_.errorString().toStdString());
  return count;
}

qint64 MemorySource::Read(char* data, qint64 maxSize) {
  const qint64 count = std::min(maxSize, size_ - position_);
  if (count <= 0) return 0;
  std::memcpy(data, data_ + position_, size_t(count));
  position_ += count;
  return count;
}

qint64 ByteArraySink::Write(const char* data, qint64 size) {
  const qint64 room = std::max<qint64>(0, limit_ - bytes_.size());
  const qint64 count = std::min(size, room);
  if (count > 0) bytes_.append(data, count);
  return count;
}
