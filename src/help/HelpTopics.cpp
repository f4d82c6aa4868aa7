/*
 * Maps the help topic names the forms pass in to help pages built into the program's resources,
 * and gives the resource URL or path for a page. bare() normalises both the requested name and
 * each table entry, so lookups ignore case and the leading "::" or slashes. The table is built
 * once, on first use, and callers share it. Its first entry is also the contents page that
 * helpContents() returns.
 */
#include "help/HelpTopics.h"

namespace kavra {

namespace {
// Trims blanks, removes one leading "::", then any number of leading slashes, and lowercases. For
// example, "  ::/KAV_RA_ERROS.htm" becomes "kav_ra_erros.htm". A second "::" would stay, because
// only the first is removed.
QString bare(QString topic) {
    topic = topic.trimmed();
    if (topic.startsWith(QLatin1String("::")))
        topic.remove(0, 2);
    while (topic.startsWith(QLatin1Char('/')))
        topic.remove(0, 1);
    return topic.toLower();
}
} // namespace

// A function-local static is initialised once, even with concurrent first calls, and the reference
// stays valid for the program's lifetime. Entry order matters, because helpContents() takes the
// first entry.
const QList<HelpTopic>& helpTopics() {
    // The IDH_ topics are the ones the forms already name for the host's help
    // file; the KAV_RA_ ones are the program's own pages beside them.
    static const QList<HelpTopic> topics = {
        {QStringLiteral("::/KAV_RA_DAK_PG1.htm"), QStringLiteral("index.html"),
         QStringLiteral("Ajuda do KAV-RA")},
        {QStringLiteral("::/KAV_RA_ROTINA_MENSAL.htm"), QStringLiteral("rotina-mensal.html"),
         QStringLiteral("A rotina do mês")},
        {QStringLiteral("::/KAV_RA_ERROS.htm"), QStringLiteral("erros.html"),
         QStringLiteral("Erros do relatório e como corrigi-los")},
        {QStringLiteral("::/IDH_Topic2060.htm"), QStringLiteral("exportacao.html"),
         QStringLiteral("Gera Arquivo TXT (exportação do mês)")},
        {QStringLiteral("::/IDH_Topic1980.htm"), QStringLiteral("orgaos.html"),
         QStringLiteral("Cadastro de Orgãos (OR....BAS)")},
        {QStringLiteral("::/IDH_Topic1990.htm"), QStringLiteral("gestores.html"),
         QStringLiteral("Cadastro de Gestores (GE....BAS)")},
        {QStringLiteral("::/IDH_Topic2000.htm"), QStringLiteral("responsaveis.html"),
         QStringLiteral("Cadastro de Responsáveis (RC....CTR)")},
        {QStringLiteral("::/IDH_Topic2150.htm"), QStringLiteral("obras.html"),
         QStringLiteral("Cadastro de Obras (OS....OSE)")},
        {QStringLiteral("::/IDH_Topic2010.htm"), QStringLiteral("entidades.html"),
         QStringLiteral("Relacionamento Orgão para Entidades (UO....BAS)")},
        {QStringLiteral("::/IDH_Topic2020.htm"), QStringLiteral("unidades-gestoras.html"),
         QStringLiteral("Numeração das Unidades Gestoras (UG....BAS)")},
        {QStringLiteral("::/IDH_Topic2050.htm"), QStringLiteral("fontes-recurso.html"),
         QStringLiteral("Relacionamento das Fontes de Recurso")},
        {QStringLiteral("::/IDH_Topic2270.htm"), QStringLiteral("receita-extra.html"),
         QStringLiteral("Relacionamento da Receita Extra")},
        {QStringLiteral("::/IDH_Topic2280.htm"), QStringLiteral("despesa-extra.html"),
         QStringLiteral("Relacionamento da Despesa Extra")},
        {QStringLiteral("::/KAV_RA_LISTA.htm"), QStringLiteral("lista-codigos.html"),
         QStringLiteral("Lista de códigos do Tribunal")},
        {QStringLiteral("::/IDH_Topic2160.htm"), QStringLiteral("tipos-folha.html"),
         QStringLiteral("Tipos de Folha de Pagamento para Liquidação")},
        {QStringLiteral("::/KAV_RA_COMPARA_FOLHA.htm"), QStringLiteral("comparar-folha.html"),
         QStringLiteral("Comparar Arquivo Externo da Folha de Pagamento")},
        {QStringLiteral("::/IDH_Topic2170.htm"), QStringLiteral("editor-texto.html"),
         QStringLiteral("Caminho do Editor de Texto")},
    };
    return topics;
}

// Scans the table in order and normalises every entry on each call. The first match wins, and the
// caller gets a copy of the entry.
std::optional<HelpTopic> findHelpTopic(const QString& topic) {
    const QString wanted = bare(topic);
    for (const HelpTopic& t : helpTopics())
        if (bare(t.topic) == wanted)
            return t;
    return std::nullopt;
}

// Depends on the table being non-empty and on the index page being listed first; reordering the
// table changes the contents page.
const HelpTopic& helpContents() {
    return helpTopics().first();
}

// Both functions prefix the page name without checking that the resource exists. helpPageUrl()
// gives the "qrc:" URL form, and helpPagePath() gives the ":" file path form of the same resource.
QUrl helpPageUrl(const QString& page) {
    return QUrl(QStringLiteral("qrc:/ajuda/") + page);
}

QString helpPagePath(const QString& page) {
    return QStringLiteral(":/ajuda/") + page;
}

} // namespace kavra
