/*
 * Fills the desktop tests' database with what an export run needs, on top of FormsFixture, and
 * drives the main window to open and fill its export form. freshDialogs is called before each
 * test, and openForm relies on open() having succeeded.
 */
#include "DesktopFixture.h"

#include "app/ExportForm.h"
#include "app/MainWindow.h"
#include "data/Connection.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSqlDatabase>

namespace kavra::test {

bool DesktopFixture::open() {
    // Each insert runs only if the step before it succeeded, and the temporary export root is
    // checked last, so any failed step makes open() false.
    return FormsFixture::open() &&
           exec(QStringLiteral("INSERT INTO KAVRA_RESP (CODIGO, GESTOR_NOME) VALUES (1, 'Ana')")) &&
           exec(QStringLiteral(
               "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA DE TESTE')")) &&
           exec(QStringLiteral(
               "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CAMARA DE TESTE')")) &&
           // The municipality's organ, which a run needs; the entities stay without one.
           exec(QStringLiteral(
               "INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, CODIGO_MUN_ORG) VALUES ('01', 35)")) &&
           m_root.isValid();
}

void DesktopFixture::freshDialogs() {
    dialogs.reset();
    // reset() sets answerYes back to false, so "yes" is turned on again afterwards.
    dialogs.answerYes = true;
}

app::ExportForm* DesktopFixture::openForm(app::MainWindow& window) const {
    window.gerarArquivos();
    app::ExportForm* form = window.exportForm();
    // gerarArquivos may leave no form open; in that case null is returned and nothing is filled.
    if (form)
        fillForm(form);
    return form;
}

void DesktopFixture::fillForm(app::ExportForm* form) const {
    form->cboMesDAK->setCurrentIndex(2);
    // The trailing slash lets the form's path be joined directly with the month folders.
    form->edCaminho->setText(root() + QStringLiteral("/"));
    form->edMunicipio->setText(QStringLiteral("035"));
    form->edEmpresa->setText(QStringLiteral("1"));
}

bool hasWorkerConnection() {
    // Any name other than the program's own counts, so a connection left over from an earlier run
    // also makes this true.
    for (const QString& name : QSqlDatabase::connectionNames())
        if (name != Connection::kName)
            return true;
    return false;
}

} // namespace kavra::test
