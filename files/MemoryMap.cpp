/*
 * Owns one mmap region and its length, and unmaps it when destroyed. Both factories return an
 * empty map on a zero length or a failed mmap. Hand and Free pass ownership through an opaque heap
 * pointer.
 */
#include "files/MemoryMap.h"

#include <sys/mman.h>

#include <memory>
#include <utility>

namespace pinxel {

MemoryMap MemoryMap::OfFile(int fd, std::size_t length) {
  if (fd < 0 || length == 0) return {};
  void* start = mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, 0);
  if (start == MAP_FAILED) return {};
  return {start, length};
}

MemoryMap MemoryMap::Anonymous(std::size_t length) {
  if (length == 0) return {};
  void* start = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (start == MAP_FAILED) return {};
  return {start, length};
}

MemoryMap::MemoryMap(MemoryMap&& other) noexcept
    : m_start(std::exchange(other.m_start, nullptr)), m_length(std::exchange(other.m_length, 0)) {}

MemoryMap& MemoryMap::operator=(MemoryMap&& other) noexcept {
  if (this != &other) {
    // Moving the old region into a local unmaps it when that local goes, after this object has
    // taken the new region.
    MemoryMap old(std::move(*this));
    m_start = std::exchange(other.m_start, nullptr);
    m_length = std::exchange(other.m_length, 0);
  }
  return *this;
}

MemoryMap::~MemoryMap() {
  if (m_start) munmap(m_start, m_length);
}

void* MemoryMap::Hand() && { return std::make_unique<MemoryMap>(std::move(*this)).release(); }

// The unique_ptr deletes the heap MemoryMap at once, and its destructor unmaps the region.
void MemoryMap::Free(void* handed) { const std::unique_ptr<MemoryMap> owned(static_cast<MemoryMap*>(handed)); }

}  // namespace pinxel
