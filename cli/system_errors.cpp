#include "cli/system_errors.h"

#include <cerrno>
#include <cstring>

namespace tarvel::cli {

QString errorCause(int error) {
    switch (error) {
    case EACCES:
    case EPERM: return QStringLiteral("keine Berechtigung");
    case ENOSPC: return QStringLiteral("der Datenträger ist voll");
    case EDQUOT: return QStringLiteral("das Kontingent ist erschöpft");
    case EROFS: return QStringLiteral("das Dateisystem ist nur lesbar");
    case EEXIST:
    case ENOTDIR:
    case ELOOP: return QStringLiteral("es steht dort schon etwas anderes");
    case ENOENT: return QStringLiteral("ein Verzeichnis darüber fehlt");
    case ENAMETOOLONG: return QStringLiteral("der Name ist zu lang");
    case EMLINK: return QStringLiteral("das Verzeichnis darüber hat zu viele Einträge");
    case EIO: return QStringLiteral("Ein-/Ausgabefehler des Datenträgers");
    case EISDIR: return QStringLiteral("dort steht ein Verzeichnis");
    case EMFILE:
    case ENFILE: return QStringLiteral("zu viele offene Dateien");
    default: return QStringLiteral("Fehler %1: %2").arg(error).arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

}  // namespace tarvel::cli
