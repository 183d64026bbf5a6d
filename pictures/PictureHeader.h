#pragma once
#include <QByteArray>
#include <array>
#include <cstdint>

namespace pinxel {

// The program's edition: written into every header and the only edition the library lists.
constexpr int32_t EditionNumber = 7;

// The 120-byte header that starts picture files (.pinx) and colouring-state files (.pinxv).
// All integers are little-endian on disk.
struct PictureHeader {
  std::array<char, 4> Signature{};  // "PNXV"
  int32_t FormatVersion = 0;
  uint32_t Edition = 0;
  std::array<uint8_t, 104> Reserved{};
  uint32_t PictureKind = 0;  // low byte: 0/1 ordinary picture, 3 new-picture page

  static constexpr int Size = 120;
  static constexpr std::array<char, 4> ExpectedSignature{'P', 'N', 'X', 'V'};

  static PictureHeader FromBytes(const char* bytes120);
  QByteArray ToBytes() const;

  bool HasExpectedSignature() const { return Signature == ExpectedSignature; }
  // The header a colouring-state file carries.
  static PictureHeader ForColouringState();
};

}  // namespace pinxel
