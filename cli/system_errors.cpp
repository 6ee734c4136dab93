#include "cli/system_errors.h"

#include <cerrno>
#include <cstring>

namespace tarvel::cli {

QString errorCause(int error) {
    switch (error) {
    case EACCES:
    case EPERM: return QStringLiteral("keine Berechtigung");
    case ENOSPC: return QStringLiteral("kein Platz auf dem Datenträger");
    case EDQUOT: return QStringLiteral("Speicherkontingent erschöpft");
    case EROFS: return QStringLiteral("Datenträger ist schreibgeschützt");
    case EEXIST:
    case ENOTDIR:
    case ELOOP: return QStringLiteral("es steht dort schon etwas anderes");
    case ENOENT: return QStringLiteral("ein Verzeichnis darüber fehlt");
    case ENAMETOOLONG: return QStringLiteral("Name zu lang");
    case EINVAL: return QStringLiteral("ungültiger Name");
    case EMLINK: return QStringLiteral("das Verzeichnis darüber hat zu viele Einträge");
    case EIO: return QStringLiteral("Ein-/Ausgabefehler des Datenträgers");
    case EISDIR: return QStringLiteral("dort steht ein Verzeichnis");
    case EFBIG: return QStringLiteral("Datei zu groß");
    case EMFILE:
    case ENFILE: return QStringLiteral("zu viele offene Dateien");
    case ENOMEM: return QStringLiteral("zu wenig Speicher");
    case EPIPE: return QStringLiteral("der Empfänger hat die Verbindung geschlossen");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("Datei ist in Gebrauch");
    case ENXIO:
    case ENODEV: return QStringLiteral("Gerät nicht vorhanden");
    case ESTALE: return QStringLiteral("Netzwerkdatei nicht mehr gültig");
    default: {
        // The system's own text is English; its symbol is the same in every
        // language and can be looked up.
        const char* symbol = ::strerrorname_np(error);
        return symbol ? QStringLiteral("Systemfehler %1").arg(QLatin1String(symbol))
                      : QStringLiteral("Systemfehler %1").arg(error);
    }
    }
}

bool failsEveryLaterWrite(int error) { return error == ENOSPC || error == EDQUOT || error == EROFS || error == EIO; }

}  // namespace tarvel::cli
