/*
 * Adapts devices, memory and byte arrays to the block stream's source and sink interfaces, with
 * device errors turned into exceptions. The byte-array sink appends under a byte limit, which an
 * optional rule may fix once from the content. Both Write and the Reserve/Commit pair end in Keep,
 * which applies that limit.
 */
#include "pictures/ByteStreams.h"

#include "pictures/LargeBuffers.h"

#include <QIODevice>
#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace pinxel {

qint64 DeviceSource::Read(char* data, qint64 maxSize) {
  // A device may hand out less than asked before its end (pipes, sockets): keep reading
  // until the count is complete or the data has ended.
  qint64 total = 0;
  while (total < maxSize) {
    const qint64 count = m_device.read(data + total, maxSize - total);
    // A negative count is a device error, thrown with the device's own text.
    if (count < 0) throw std::runtime_error(m_device.errorString().toStdString());
    // A read of zero ends the loop, so a total below maxSize means the data has ended.
    if (count == 0) break;
    total += count;
  }
  return total;
}

// This is the device's whole size, whatever its current position.
qint64 DeviceSource::TotalSize() const { return m_device.size(); }

qint64 DeviceSink::Write(const char* data, qint64 size) {
  // A short write is returned as it is, not retried.
  const qint64 count = m_device.write(data, size);
  if (count < 0) throw std::runtime_error(m_device.errorString().toStdString());
  return count;
}

qint64 MemorySource::Read(char* data, qint64 maxSize) {
  // At or past the end the count is zero or less, which reads as the end of the data.
  const qint64 count = std::min(maxSize, m_size - m_position);
  if (count <= 0) return 0;
  std::memcpy(data, m_data + m_position, size_t(count));
  m_position += count;
  return count;
}

qint64 ByteArraySink::Write(const char* data, qint64 size) {
  const qint64 before = m_bytes.size();
  m_bytes.append(data, size);
  return Keep(before, size);
}

void ByteArraySink::ReserveTotal(qint64 total) {
  if (total <= m_bytes.capacity()) return;
  m_bytes.reserve(total);
  AdviseHugePages(m_bytes.data(), std::size_t(m_bytes.capacity()));
}

char* ByteArraySink::Reserve(qint64 size) {
  m_reservedAt = m_bytes.size();
  // The room becomes part of the array at once; Commit later shrinks it to what is kept.
  m_bytes.resize(m_reservedAt + size);
  return m_bytes.data() + m_reservedAt;
}

qint64 ByteArraySink::Commit(qint64 size) {
  // A Commit with no Reserve pending keeps nothing.
  if (m_reservedAt < 0) return 0;
  const qint64 before = std::exchange(m_reservedAt, -1);
  // The kept count never exceeds the room that was reserved.
  return Keep(before, std::min(size, m_bytes.size() - before));
}

// The new bytes stand after `before`; keep as many as the limit allows.
qint64 ByteArraySink::Keep(qint64 before, qint64 size) {
  m_bytes.resize(before + size);
  if (m_rule) {
    // The rule sees every byte held, the new ones included; once it gives a limit it is dropped
    // and never asked again.
    const qint64 limit = m_rule(m_bytes.constData(), m_bytes.size());
    if (limit >= 0) {
      m_limit = limit;
      m_rule = {};
    }
  }
  // With limit 100, 90 bytes before and 20 new, 10 are kept; if 120 were already held, none are.
  const qint64 kept = std::clamp<qint64>(m_limit - before, 0, size);
  m_bytes.resize(before + kept);
  return kept;
}

}  // namespace pinxel
