/*
 * Small dialog that edits the stored path of the text editor used to open the generated export
 * files. The field starts from ExportParams::editorPath(). The "..." button and pickWithF2 let the
 * user browse for the program, and Salvar writes the field through ExportParams::saveEditorPath()
 * and reports the outcome. Ajuda opens the help topic for this dialog.
 */
#include "registers/CaminhoNotas.h"

#include "data/ExportParams.h"
#include "registers/RegisterForm.h"
#include "widgets/Dialogs.h"
#include "widgets/OpenHelp.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kavra::app {

CaminhoNotas::CaminhoNotas(QWidget* parent) : QDialog(parent) {
    setWindowTitle(
        QStringLiteral("Selecione o Aplicativo de Edição de Texto para Visualizar os Arquivos"));
    resize(620, 240);
    auto* note = new QLabel(
        QStringLiteral("Selecione o Caminho do Aplicativo para Visualizar o Conteúdo do Arquivo "
                       "Gerado,\npara visualizar o arquivo basta dar um duplo clique no arquivo "
                       "desejado\n\nEx: C:\\windows\\notepad.exe"),
        this);
    auto* frame = new QGroupBox(QStringLiteral(" Salvo Arquivos em: "), this);
    // The saved path is read once, when the dialog is built.
    edCaminho = new QLineEdit(ExportParams::editorPath(), frame);
    auto* browse = new QPushButton(QStringLiteral("..."), frame);
    auto* row = new QHBoxLayout(frame);
    row->addWidget(edCaminho);
    row->addWidget(browse);
    auto* save = new QPushButton(QStringLiteral("&Salvar"), this);
    auto* help = new QPushButton(QStringLiteral("A&juda"), this);
    connect(browse, &QPushButton::clicked, this, &CaminhoNotas::procurar);
    pickWithF2(edCaminho, browse);
    connect(save, &QPushButton::clicked, this, &CaminhoNotas::salvar);
    ligaAjuda(this, help, QStringLiteral("::/IDH_Topic2170.htm"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addWidget(frame);
    layout->addLayout(buttons);
}

// Browsing starts from the path already in the field; a cancelled dialog returns an empty name and
// leaves the field as it was.
void CaminhoNotas::procurar() {
    // Programs here carry no ".exe": any file may be chosen.
    const QString file = app::chooseFile(this, windowTitle(), edCaminho->text(),
                                         QStringLiteral("Aplicativos (*)"), false);
    if (!file.isEmpty())
        edCaminho->setText(file);
}

// The text is stored as typed, with no check here that the file exists. Any failure text comes
// from saveEditorPath() through error.
void CaminhoNotas::salvar() {
    QString error;
    if (ExportParams::saveEditorPath(edCaminho->text(), &error))
        showMessage(attention(QStringLiteral("Parâmetro Salvo Com Sucesso!")));
    else
        showMessage(errorMessage(error));
}

} // namespace kavra::app
