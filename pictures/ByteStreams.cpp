#include "pictures/ByteStreams.h"

#include "pictures/LargeBuffers.h"

#include <QIODevice>
#include <algorithm>
#include <cstring>
#include <utility>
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
  const qint64 before = bytes_.size();
  bytes_.append(data, size);
  return Keep(before, size);
}

void ByteArraySink::ReserveTotal(qint64 total) {
  if (total <= bytes_.capacity()) return;
  bytes_.reserve(total);
  AdviseHugePages(bytes_.data(), std::size_t(bytes_.capacity()));
}

char* ByteArraySink::Reserve(qint64 size) {
  reservedAt_ = bytes_.size();
  bytes_.resize(reservedAt_ + size);
  return bytes_.data() + reservedAt_;
}

qint64 ByteArraySink::Commit(qint64 size) {
  if (reservedAt_ < 0) return 0;
  const qint64 before = std::exchange(reservedAt_, -1);
  return Keep(before, std::min(size, bytes_.size() - before));
}

// The new bytes stand after `before`; keep as many as the limit allows.
qint64 ByteArraySink::Keep(qint64 before, qint64 size) {
  bytes_.resize(before + size);
  if (rule_) {
    const qint64 limit = rule_(bytes_.constData(), bytes_.size());
    if (limit >= 0) {
      limit_ = limit;
      rule_ = {};
    }
  }
  const qint64 kept = std::clamp<qint64>(limit_ - before, 0, size);
  bytes_.resize(before + kept);
  return kept;
}
