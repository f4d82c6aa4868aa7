/*
 * Maps a folder code to a path built from the Velt settings: a local layout when no server is set,
 * and a server layout otherwise, where "D" and "B" part ways. The year folder is "ARQ" followed by
 * the settings' year, and "TD" is always a TABDEF folder under a base cut by cutAfterVelt8.
 */
#include "data/FolderCodes.h"

#include "data/FolderPath.h"

#include <QDir>

namespace kavra {

namespace {

// The cut base gets a separator only when it lacks one, then "TABDEF" and the system separator.
QString tabdefUnder(const QString& base) {
    const QString cut = VeltSettings::cutAfterVelt8(base);
    return withSeparator(cut) + QStringLiteral("TABDEF") + QDir::separator();
}

} // namespace

QString CaminhoBase(const VeltSettings& s, const QString& code) {
    const QString c = code.trimmed().toUpper();
    const QString localSep = QDir::separator();
    const QString year = QStringLiteral("ARQ") + s.ano;
    if (s.servidor.isEmpty()) {
        // Without a server, "D" and "B" give the same local folder: base "/dados/" and year "2024"
        // give "/dados/ARQ2024/".
        if (c == QLatin1String("D") || c == QLatin1String("B"))
            return s.caminhoBaseDados + year + localSep;
        if (c == QLatin1String("TD"))
            return tabdefUnder(s.caminhoBaseDados);
        return {};
    }
    if (c == QLatin1String("D"))
        return s.diretorioServidor + year + localSep;
    if (c == QLatin1String("B")) {
        // With a server, "B" is "server:path" using the server's separator: "/" when soServidor is
        // LINUX in any case, "\" otherwise, e.g. "srv:/dados/ARQ2024/".
        const QString serverSep = s.soServidor.compare(QLatin1String("LINUX"), Qt::CaseInsensitive) == 0
                                      ? QStringLiteral("/")
                                      : QStringLiteral("\\");
        return s.servidor + QLatin1Char(':') + s.caminhoBaseDados + year + serverSep;
    }
    if (c == QLatin1String("TD"))
        return tabdefUnder(s.diretorioServidor);
    return {};
}

QString CaminhoBase(const QString& code) {
    // Reads the settings anew on each call.
    return CaminhoBase(VeltSettings::read(), code);
}

} // namespace kavra
