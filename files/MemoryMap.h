#pragma once

#include <cstddef>

namespace pinxel {

// One region mapped into memory, unmapped when its owner goes. Move-only.
class MemoryMap {
public:
  MemoryMap() = default;
  // The first `length` bytes of the open file `fd`, read-only; a write makes a private copy.
  static MemoryMap OfFile(int fd, std::size_t length);
  // `length` bytes of fresh zeroed memory, readable and writable.
  static MemoryMap Anonymous(std::size_t length);

  MemoryMap(MemoryMap&& other) noexcept;
  MemoryMap& operator=(MemoryMap&& other) noexcept;
  MemoryMap(const MemoryMap&) = delete;
  MemoryMap& operator=(const MemoryMap&) = delete;
  ~MemoryMap();

  explicit operator bool() const { return m_start != nullptr; }
  unsigned char* data() const { return static_cast<unsigned char*>(m_start); }
  std::size_t size() const { return m_length; }

  // For a C-style cleanup callback (QImage's over outside memory): hands the region over as
  // an opaque pointer that Free() takes back and unmaps.
  void* Hand() &&;
  static void Free(void* handed);

private:
  MemoryMap(void* start, std::size_t length) : m_start(start), m_length(length) {}
  void* m_start = nullptr;
  std::size_t m_length = 0;
};

}  // namespace pinxel
