#include "cli/system_errors.h"

#include <cerrno>
#include <cstring>

namespace tarvel::cli {

std::string errorCause(int error) {
    switch (error) {
    case EACCES:
    case EPERM: return "keine Berechtigung";
    case ENOSPC: return "kein Platz auf dem Datenträger";
    case EDQUOT: return "Speicherkontingent erschöpft";
    case EROFS: return "Datenträger ist schreibgeschützt";
    case EEXIST:
    case ENOTDIR:
    case ELOOP: return "es steht dort schon etwas anderes";
    case ENOENT: return "ein Verzeichnis darüber fehlt";
    case ENAMETOOLONG: return "Name zu lang";
    case EINVAL: return "ungültiger Name";
    case EMLINK: return "das Verzeichnis darüber hat zu viele Einträge";
    case EIO: return "Ein-/Ausgabefehler des Datenträgers";
    case EISDIR: return "dort steht ein Verzeichnis";
    case EFBIG: return "Datei zu groß";
    case EMFILE:
    case ENFILE: return "zu viele offene Dateien";
    case ENOMEM: return "zu wenig Speicher";
    case EPIPE: return "der Empfänger hat die Verbindung geschlossen";
    case EBUSY:
    case ETXTBSY: return "Datei ist in Gebrauch";
    case ENXIO:
    case ENODEV: return "Gerät nicht vorhanden";
    case ESTALE: return "Netzwerkdatei nicht mehr gültig";
    default: {
        // The system's own text is English; its symbol is the same in every
        // language and can be looked up.
        const char* symbol = ::strerrorname_np(error);
        return "Systemfehler " + (symbol ? std::string(symbol) : std::to_string(error));
    }
    }
}

bool failsEveryLaterWrite(int error) { return error == ENOSPC || error == EDQUOT || error == EROFS || error == EIO; }

}  // namespace tarvel::cli
