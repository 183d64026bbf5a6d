/*
 * Maps errno values to fixed Czech sentences for the user, with related errors sharing one text.
 */
#include "files/SystemErrors.h"

#include <cerrno>

namespace pinxel {

QString SystemErrorText(int error) {
  // EACCES and EPERM share one text, as do EMFILE and ENFILE, by falling through.
  switch (error) {
    case EROFS: return QStringLiteral("Na toto místo se nedá zapisovat (je jen pro čtení).");
    case ENOSPC: return QStringLiteral("Na disku už není volné místo.");
    case EDQUOT: return QStringLiteral("Na disku už není místo, které tento uživatel smí zabrat.");
    case EACCES:
    case EPERM: return QStringLiteral("Chybí oprávnění.");
    case ENOENT: return QStringLiteral("Soubor nebo složka mezitím zmizely.");
    case ENOTDIR: return QStringLiteral("V cestě je soubor místo složky.");
    case EISDIR: return QStringLiteral("Místo souboru je tam složka.");
    case ENAMETOOLONG: return QStringLiteral("Jméno je příliš dlouhé.");
    case EMFILE:
    case ENFILE: return QStringLiteral("Je otevřeno příliš mnoho souborů.");
    case EIO: return QStringLiteral("Disk hlásí chybu čtení nebo zápisu.");
    case ENOMEM: return QStringLiteral("Nedostává se paměti.");
    case EFBIG: return QStringLiteral("Soubor je na tento disk příliš velký.");
    // Any other number, zero and negative ones included, is shown as the number itself: error 22
    // gives a text ending in "číslo 22.".
    default: return QStringLiteral("Systém ohlásil chybu číslo %1.").arg(error);
  }
}

}  // namespace pinxel
