#pragma once
#include <QByteArray>
#include <QtGlobal>
#include <vector>

namespace pinxel {

namespace test {
// Picture and colouring-state files whose headers claim sizes that no picture of theirs
// needs: each size field a file can set, pushed to where it would make a reader allocate
// far beyond the picture. Shared by the tests and the fuzz seeds.
struct CraftedPicture {
  const char* name;
  QByteArray bytes;           // the whole file, or its start when zeroTail is set
  bool colouringState;        // a .pinxv rather than a .pinx
  qint64 zeroTail;            // zero bytes that follow `bytes` in the file
  qint64 allowance;           // memory the load may need: the bitmap, or the pixels really there
  const char* expectedError;  // words of the error, nullptr when the file loads
};

// `zeroBlocks` scales the cases that repeat a block of zeros: a few make a fuzz seed, many
// make a file that would inflate to hundreds of megabytes if a claim were believed.
std::vector<CraftedPicture> CraftedPictures(int zeroBlocks);
}  // namespace test

}  // namespace pinxel
