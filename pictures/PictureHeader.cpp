/*
 * Converts the 120-byte header between its little-endian bytes on disk and PictureHeader's fields,
 * and builds the header that every colouring-state file starts with.
 */
#include "pictures/PictureHeader.h"

#include <QtEndian>
#include <cstring>

namespace pinxel {

namespace {
// The fields lie back to back: signature at 0–3, version at 4, edition at 8, 104 reserved bytes at
// 12–115, and the kind at 116–119, ending exactly at Size.
constexpr int kVersionOffset = 4;
constexpr int kEditionOffset = 8;
constexpr int kReservedOffset = 12;
constexpr int kKindOffset = 116;
}  // namespace

// Nothing is checked here, so `bytes120` must hold all 120 bytes; refusing a wrong signature or
// version is left to the caller.
PictureHeader PictureHeader::FromBytes(const char* bytes120) {
  PictureHeader header;
  std::memcpy(header.Signature.data(), bytes120, header.Signature.size());
  header.FormatVersion = qFromLittleEndian<qint32>(bytes120 + kVersionOffset);
  header.Edition = qFromLittleEndian<quint32>(bytes120 + kEditionOffset);
  std::memcpy(header.Reserved.data(), bytes120 + kReservedOffset, header.Reserved.size());
  header.PictureKind = qFromLittleEndian<quint32>(bytes120 + kKindOffset);
  return header;
}

QByteArray PictureHeader::ToBytes() const {
  QByteArray bytes(Size, '\0');
  char* out = bytes.data();
  std::memcpy(out, Signature.data(), Signature.size());
  qToLittleEndian<qint32>(FormatVersion, out + kVersionOffset);
  qToLittleEndian<quint32>(Edition, out + kEditionOffset);
  std::memcpy(out + kReservedOffset, Reserved.data(), Reserved.size());
  qToLittleEndian<quint32>(PictureKind, out + kKindOffset);
  return bytes;
}

PictureHeader PictureHeader::ForColouringState() {
  PictureHeader header;
  header.Signature = ExpectedSignature;
  header.FormatVersion = 1;
  header.Edition = EditionNumber;
  // Reserved stays all zeros, and kind 0 marks an ordinary picture in its low byte.
  header.PictureKind = 0;
  return header;
}

}  // namespace pinxel
