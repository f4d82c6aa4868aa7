/*
 * Installs Qt's own translations into the running application and checks that standard dialog
 * buttons come out as Cancelar and Salvar, which shows the translation files were found and
 * loaded.
 */
#include "app/Translations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

using namespace kavra;
using namespace kavra::app;

// Qt's own texts in the program's language.
class TestTranslations : public QObject {
    Q_OBJECT
private slots:
    void qtTextsInPortuguese();
};

void TestTranslations::qtTextsInPortuguese() {
    QVERIFY(installQtTranslations(*qApp));
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                             QDialogButtonBox::Save);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QString("Cancelar"));
    QCOMPARE(buttons.button(QDialogButtonBox::Save)->text(), QString("Salvar"));
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
