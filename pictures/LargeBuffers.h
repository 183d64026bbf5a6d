#pragma once
#include <QImage>

#include <cstddef>

namespace pinxel {

// Picture-sized buffers are written page by page when they are new, and every first write
// to a fresh page costs a fault in the kernel (on virtual machines a costly one). Backed by
// transparent huge pages, a buffer takes one fault per 2 MiB instead of one per 4 KiB.
// These helpers ask the system for them; where it has none, nothing changes.

// An uninitialised image like QImage(width, height, format); large ones live in memory
// advised for huge pages (released when the last copy of the image goes). A null image
// when the memory cannot be had.
QImage NewLargeImage(int width, int height, QImage::Format format);

// Advises the whole 2 MiB pages inside [data, data + size) for huge pages. For large
// buffers allocated elsewhere, before they are first written.
void AdviseHugePages(void* data, std::size_t size);

}  // namespace pinxel
