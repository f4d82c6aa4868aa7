#include "app/MenuEntries.h"

#include "registers/CaminhoNotas.h"
#include "utilities/MergeLauncher.h"
#include "utilities/PayrollComparisonForm.h"
#include "widgets/FormStack.h"

namespace kavra::app {

namespace {
// Creates the form, shows it over a background level and frees it afterwards.
template <typename Form> std::function<void(QWidget*)> modal() {
    return [](QWidget* parent) {
        Form form(parent);
        ExibeFormulario(&form);
    };
}
} // namespace

QList<MenuEntry> menuEntries() {
    const QString utilitarios = QStringLiteral("   Utilitários");
    return {
        {utilitarios, QStringLiteral("Comparar Arquivo Externo da Folha de Pagamento"),
         modal<PayrollComparisonForm>()},
        {utilitarios, QStringLiteral("Acerta Cadastros Duplicador  (Fornecedores)"),
         [](QWidget*) { acertaCadastrosDuplicados(); }},
        {utilitarios, QStringLiteral("Caminho do Editor de Texto (Bloco de Notas)"),
         modal<CaminhoNotas>()},
    };
}

} // namespace kavra::app
