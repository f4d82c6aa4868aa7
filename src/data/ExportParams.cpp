/*
 * Keeps the export form's inputs and the editor path in section KAVRA of KAVRAPARAM.ini, in the
 * data folder that CaminhoBase("D") names. Every call opens the file afresh through IniFile, so a
 * save keeps keys and sections it does not set. Both writers go through saveIni, which refuses
 * when the data folder comes out as a relative path and otherwise creates that folder before
 * writing.
 */
#include "data/ExportParams.h"

#include "data/FolderCodes.h"
#include "data/IniFile.h"
#include "data/VeltSettings.h"

#include <QDir>

namespace kavra {

namespace {
const QString kSection = QStringLiteral("KAVRA");

QString boolText(bool b) {
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

// An empty or absent value keeps the fallback; any other text is true only for "True" in any
// letter case or "1", so "yes" or "0" read as false.
bool readBool(const IniFile& ini, const char* key, bool fallback) {
    const QString v = ini.value(kSection, QLatin1String(key)).trimmed();
    if (v.isEmpty())
        return fallback;
    return v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || v == QLatin1String("1");
}

bool saveIni(IniFile& ini, QString* errorText) {
    // Only a folder the settings name is created: an unset base would put the
    // data folder under whatever the working directory happens to be.
    const QString folder = CaminhoBase(QStringLiteral("D"));
    // A relative result means the Velt settings give no base: with both empty, "D" is just
    // "ARQ<year>/". The message names Diretorio_Servidor when a server is set, since "D" then
    // comes from that key, and Caminho_Base_Dados otherwise.
    if (QDir::isRelativePath(folder)) {
        const VeltSettings settings = VeltSettings::read();
        if (errorText)
            *errorText =
                QStringLiteral("A pasta de dados do exercício não está definida: informe "
                               "a chave %1 da seção VELT do arquivo %2.")
                    .arg(settings.servidor.isEmpty() ? QStringLiteral("Caminho_Base_Dados")
                                                     : QStringLiteral("Diretorio_Servidor"),
                         QDir::toNativeSeparators(VeltSettings::filePath()));
        return false;
    }
    QDir().mkpath(folder);
    return ini.save(errorText);
}
} // namespace

QString ExportParams::filePath() {
    return CaminhoBase(QStringLiteral("D")) + QStringLiteral("KAVRAPARAM.ini");
}

void ExportParams::load(ExportInputs& in) {
    const IniFile ini(filePath());
    auto text = [&](const char* key) { return ini.value(kSection, QLatin1String(key)); };
    in.root = text("CAMINHO");
    in.municipio = text("UNIDADE");
    in.empresa = text("EMPRESA");
    in.nomeEmpresa = text("NEMPRESA");
    // The flags are read only when LICITACAO has a value, so a file without them leaves the
    // struct's defaults; a flag that is empty on its own keeps its current value through
    // readBool's fallback.
    if (!text("LICITACAO").isEmpty()) {
        in.licitacao = readBool(ini, "LICITACAO", in.licitacao);
        in.contratos = readBool(ini, "CONTRATOS", in.contratos);
        in.obras = readBool(ini, "OBRAS", in.obras);
        in.patrimonio = readBool(ini, "PATRIMONIO", in.patrimonio);
        in.pessoal = readBool(ini, "PESSOAL", in.pessoal);
    }
    bool ok = false;
    const int tipo = text("TIPOENTIDADE").trimmed().toInt(&ok);
    // A type that is not a number or lies outside 0..2 becomes 0: "5" or "x" both give 0.
    in.tipoEntidade = ok && tipo >= 0 && tipo <= 2 ? tipo : 0;
}

bool ExportParams::save(const ExportInputs& in, QString* errorText) {
    IniFile ini(filePath());
    auto set = [&](const char* key, const QString& value) {
        ini.setValue(kSection, QLatin1String(key), value);
    };
    set("CAMINHO", in.root);
    set("UNIDADE", in.municipio);
    set("EMPRESA", in.empresa);
    set("NEMPRESA", in.nomeEmpresa);
    set("REFERENCIA", in.monthItem());
    set("LICITACAO", boolText(in.licitacao));
    set("CONTRATOS", boolText(in.contratos));
    set("OBRAS", boolText(in.obras));
    set("PATRIMONIO", boolText(in.patrimonio));
    set("PESSOAL", boolText(in.pessoal));
    set("TIPOENTIDADE", QString::number(in.tipoEntidade));
    return saveIni(ini, errorText);
}

QString ExportParams::editorPath() {
    // Empty when the key is absent.
    return IniFile(filePath()).value(kSection, QStringLiteral("BLOCO_NOTAS"));
}

bool ExportParams::saveEditorPath(const QString& path, QString* errorText) {
    IniFile ini(filePath());
    ini.setValue(kSection, QStringLiteral("BLOCO_NOTAS"), path);
    return saveIni(ini, errorText);
}

} // namespace kavra
