/*
 * Lists the main menu's entries in order under three groups, each pairing a caption with a
 * callable that receives the main window as parent. Most entries use modal<Form>(), which builds
 * the form on the stack and shows it through ExibeFormulario. The two M9 entries use its member
 * functions, and the duplicate-register entry calls acertaCadastrosDuplicados, ignoring the
 * parent.
 */
#include "app/MenuEntries.h"

#include "registers/CadObras.h"
#include "registers/CaminhoNotas.h"
#include "registers/Folha.h"
#include "registers/Gestores.h"
#include "registers/M9.h"
#include "registers/MappingForms.h"
#include "registers/OrgaoDAK.h"
#include "registers/Responsaveis.h"
#include "utilities/MergeLauncher.h"
#include "utilities/PayrollComparisonForm.h"
#include "widgets/FormStack.h"

namespace kavra::app {

namespace {
// Creates the form, shows it over a background level and frees it afterwards.
template <typename Form> std::function<void(QWidget*)> modal() {
    // The form is a local of the lambda and is destroyed when it returns, so ExibeFormulario must
    // not return before the form is done with.
    return [](QWidget* parent) {
        Form form(parent);
        ExibeFormulario(&form);
    };
}
} // namespace

QList<MenuEntry> menuEntries() {
    // The leading spaces and "&" belong to the menu titles. buildMenu starts a new menu whenever
    // this string changes, so each group's entries are listed together.
    const QString cadastros = QStringLiteral("   &Cadastros");
    const QString relacionamento = QStringLiteral("   &Relacionamento das Tabelas");
    const QString utilitarios = QStringLiteral("   &Utilitários");
    return {
        {cadastros, QStringLiteral("Arquivo \"&OR....BAS\" - Cadastro de Orgãos"),
         modal<OrgaoDAK>()},
        {cadastros, QStringLiteral("Arquivo \"&GE....BAS\" - Cadastro de Gestores"),
         modal<Gestores>()},
        {cadastros,
         QStringLiteral("Arquivo \"&RC....CTR\" - Cadastro de Responsáveis pela Geração e Envio"),
         modal<Responsaveis>()},
        {cadastros,
         QStringLiteral(
             "Arquivo \"O&S....OSE\" - Cadastro de Obras Municipais ou Serviços de Engenharia"),
         modal<CadObras>()},
        {relacionamento,
         QStringLiteral("Arquivo \"&UO....BAS\" - Relacionamento Orgão para Entidades do VELT"),
         modal<DAKEntidade>()},
        {relacionamento,
         QStringLiteral("Arquivo \"U&G....BAS\" - Informar Númeração das Unidades Gestoras"),
         modal<DAKUnidade>()},
        {relacionamento, QStringLiteral("Relacionamento &Receita Extra"), &M9::abrirReceita},
        {relacionamento, QStringLiteral("Relacionamento &Despesa Extra"), &M9::abrirDespesa},
        {relacionamento, QStringLiteral("Relacionamento das &Fontes de Recurso"), modal<FRMFonte>()},
        {relacionamento,
         QStringLiteral("Configuração dos &Tipos de Folha de Pagamento para LIQUIDAÇÃO"),
         modal<Folha>()},
        {utilitarios, QStringLiteral("&Comparar Arquivo Externo da Folha de Pagamento"),
         modal<PayrollComparisonForm>()},
        {utilitarios, QStringLiteral("&Acerta Cadastros Duplicador  (Fornecedores)"),
         [](QWidget*) { acertaCadastrosDuplicados(); }},
        {utilitarios, QStringLiteral("Caminho do &Editor de Texto (Bloco de Notas)"),
         modal<CaminhoNotas>()},
    };
}

} // namespace kavra::app
