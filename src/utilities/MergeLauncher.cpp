/*
 * Starts the separate supplier-merging program when its file is in the program folder. Otherwise
 * it tells the user where to get the program: from the download address set in Velt.ini, or by
 * copying it into the program folder. Any exception thrown while trying becomes a generic warning.
 */
#include "utilities/MergeLauncher.h"

#include "data/IniFile.h"
#include "data/ProgramFolder.h"
#include "data/VeltSettings.h"
#include "widgets/Dialogs.h"
#include "widgets/FormStack.h"

#include <QDir>
#include <QFile>

namespace kavra::app {

namespace {
const QString kMergeProgram = QStringLiteral("JuntaFornec.exe");
}

QString mergeDownloadLocation() {
    // Trimming makes a key that holds only blanks count as unset, so the message falls back to
    // naming the program folder.
    return IniFile(VeltSettings::filePath())
        .value(QStringLiteral("KAVRA"), QStringLiteral("DownloadJuntaFornec"))
        .trimmed();
}

QString mergeProgramMissingText(const QString& downloadLocation, const QString& programFolder) {
    const QString q = QStringLiteral("\"");
    // The messages use "\r" as the line break. The program name and the address or folder are set
    // in double quotes.
    const QString head = QStringLiteral("O arquivo Necessário para Execução do Programa não foi "
                                        "Localizado") +
                         q + QStringLiteral(" !\r\rArquivo: ") + q + kMergeProgram + q;
    if (!downloadLocation.isEmpty())
        return head + QStringLiteral("\rFaça um Donwload do Arquivo em: ") + q + downloadLocation +
               q + QStringLiteral("!");
    // No address is known: a made-up one would send the user nowhere.
    return head + QStringLiteral("\rCopie o arquivo para a pasta do programa: ") + q +
           QDir::toNativeSeparators(programFolder) + q + QStringLiteral("!");
}

void acertaCadastrosDuplicados() {
    const QString q = QStringLiteral("\"");
    try {
        const QString path = programFile(kMergeProgram);
        // The program is launched only when its file exists. The return skips the missing-program
        // message.
        if (QFile::exists(path)) {
            ExecutaPrograma(path);
            return;
        }
        showMessage(attention(mergeProgramMissingText(mergeDownloadLocation(), programFolder())));
    } catch (...) {
        // Fifteen spaces pad both sides of the final line of the warning.
        const QString pad(15, QLatin1Char(' '));
        showMessage(attention(QStringLiteral("Houve Algum Problema Com o ") + q +
                              QStringLiteral("Acerta Cadastros Duplicados") + q +
                              QStringLiteral(" !\r\r") + pad +
                              QStringLiteral("Favor Verificar !!!") + pad));
    }
}

} // namespace kavra::app
