#include "utilities/MergeLauncher.h"

#include "data/IniFile.h"
#include "data/ProgramFolder.h"
#include "data/VeltSettings.h"
#include "widgets/Dialogs.h"
#include "widgets/FormStack.h"

#include <QFile>

namespace kavra::app {

QString mergeDownloadLocation() {
    return IniFile(VeltSettings::filePath())
        .value(QStringLiteral("KAVRA"), QStringLiteral("DownloadJuntaFornec"),
               QStringLiteral("https://downloads.example.com/JuntaFornec.exe"));
}

void acertaCadastrosDuplicados() {
    const QString q = QStringLiteral("\"");
    try {
        const QString name = QStringLiteral("JuntaFornec.exe");
        const QString path = programFile(name);
        if (QFile::exists(path)) {
            ExecutaPrograma(path);
            return;
        }
        showMessage(attention(QStringLiteral("O arquivo Necessário para Execução do Programa não "
                                             "foi Localizado") +
                              q + QStringLiteral(" !\r\rArquivo: ") + q + name + q +
                              QStringLiteral("\rFaça um Donwload do Arquivo em: ") + q +
                              mergeDownloadLocation() + q + QStringLiteral("!")));
    } catch (...) {
        const QString pad(15, QLatin1Char(' '));
        showMessage(attention(QStringLiteral("Houve Algum Problema Com o ") + q +
                              QStringLiteral("Acerta Cadastros Duplicados") + q +
                              QStringLiteral(" !\r\r") + pad +
                              QStringLiteral("Favor Verificar !!!") + pad));
    }
}

} // namespace kavra::app
