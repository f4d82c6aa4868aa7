/*
 * Supplies the export form's twelve fixed month texts and turns a chosen month number into its
 * item, or into a placeholder when no valid month is set.
 */
#include "data/ExportInputs.h"

namespace kavra {

QStringList ExportInputs::monthItems() {
    static const QStringList items = {
        QStringLiteral("01 - Janeiro"),  QStringLiteral("02 - Fevereiro"),
        QStringLiteral("03 - Março"),    QStringLiteral("04 - Abril"),
        QStringLiteral("05 - Maio"),     QStringLiteral("06 - Junho"),
        QStringLiteral("07 - Julho"),    QStringLiteral("08 - Agosto"),
        QStringLiteral("09 - Setembro"), QStringLiteral("10 - Outubro"),
        QStringLiteral("11 - Novembro"), QStringLiteral("12 - Dezembro")};
    return items;
}

QString ExportInputs::monthItem() const {
    // Month 3 gives the item at index 2, "03 - Março"; 0, 13 or any other number outside 1..12
    // gives the placeholder, leading space included.
    return month >= 1 && month <= 12 ? monthItems().at(month - 1)
                                     : QStringLiteral(" <Escolha o Mês>");
}

} // namespace kavra
