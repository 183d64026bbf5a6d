#pragma once
#include "pictures/ByteStreams.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace pinxel {

// Observers of DecompressBlockStream. Progress: a text, a value and a third argument that is
// always 1. Block done: payload bytes consumed so far, bytes written so far, the user value.
using BlockProgressObserver = std::function<void(const QString& text, int32_t value, int32_t one)>;
using BlockDoneObserver = std::function<void(int32_t payloadTotal, int32_t outputTotal, int32_t userValue)>;

// The largest compressed and decompressed size of one block for a block size B:
// B + B/8 + 256 in unsigned 32-bit arithmetic (4864 for B = 4096).
uint32_t BlockCapacity(uint32_t blockSize);

// Decompresses a stream of independently NRV2E-compressed blocks, each preceded by its
// compressed size (4 bytes, little-endian), from `source` into `destination`.
// True only if the source ended exactly at a block boundary and every block was decompressed
// and written in full. Data problems give false; blocks before the failing one stay written,
// nothing of the failing block is. Errors raised by a stream or an observer pass through.
// `onProgress` gets ("Probíhá dekomprese...", source size), then ("", bytes read) for each
// header read, and finally ("", 0) on every way out. Either observer may be empty.
bool DecompressBlockStream(ByteSource& source, ByteSink& destination, uint32_t blockSize,
                           const BlockProgressObserver& onProgress, int32_t userValue,
                           const BlockDoneObserver& onBlockDone);

}  // namespace pinxel
