/*
 * A dialog with two editable path fields, source and destination, filled in by the caller, plus a
 * copy button and a close button. A copy first hands the current source text to the optional check
 * and stops with a warning when the check returns a reason. Otherwise copyReplacing does the work,
 * and each of its three outcomes becomes one message. Closing accepts the dialog whatever the
 * copies did.
 */
#include "utilities/CopyFileForm.h"

#include "utilities/FileCopy.h"
#include "widgets/Dialogs.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kavra::app {

namespace {
// Puts one line edit inside a titled group box, appends the box to the given layout, and returns
// the edit so the form can read what the user typed later.
QLineEdit* pathField(const QString& title, const QString& text, QWidget* parent,
                     QVBoxLayout* into) {
    auto* frame = new QGroupBox(title, parent);
    auto* field = new QLineEdit(text, frame);
    (new QHBoxLayout(frame))->addWidget(field);
    into->addWidget(frame);
    return field;
}
} // namespace

CopyFileForm::CopyFileForm(const QString& source, const QString& destination, QWidget* parent,
                           Check check)
    : QDialog(parent), m_check(std::move(check)) {
    setWindowTitle(QStringLiteral("Copiar Arquivo para Diretório de Exportação"));
    resize(560, 240);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Copiar Arquivo de Orgem para Destino"), this));
    edOrigem = pathField(QStringLiteral(" Origem do Arquivo "), source, this, layout);
    edDestino = pathField(QStringLiteral(" Destino do Arquivo "), destination, this, layout);
    auto* copy = new QPushButton(QStringLiteral("&Copiar Arquivo"), this);
    auto* close = new QPushButton(QStringLiteral("&Fechar"), this);
    connect(copy, &QPushButton::clicked, this, &CopyFileForm::copiar);
    // Fechar is wired to accept, so the caller cannot tell from the result whether a copy was
    // made.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(copy);
    buttons->addWidget(close);
    layout->addStretch();
    layout->addLayout(buttons);
}

void CopyFileForm::copiar() {
    // The source field can be edited: the check sees the file actually copied.
    if (m_check && QFileInfo(edOrigem->text()).isFile()) {
        const QString refusal = m_check(edOrigem->text());
        if (!refusal.isEmpty()) {
            // An empty reason means the copy may go on; any other text is shown and the copy is
            // skipped.
            showMessage(attention(refusal, MessageIcon::Warning));
            return;
        }
    }
    const CopyOutcome outcome = copyReplacing(edOrigem->text(), edDestino->text());
    // The switch has one case for each of the three CopyOutcome kinds, so every click that reaches
    // the copy ends with exactly one message.
    switch (outcome.kind) {
    case CopyOutcome::Copied:
        showMessage(attention(QStringLiteral("Arquivo Copiado Com Sucesso!")));
        break;
    case CopyOutcome::SourceMissing:
        showMessage(attention(QStringLiteral("Arquivo de Origem Não Encontrado!")));
        break;
    case CopyOutcome::Failed:
        showMessage(errorMessage(outcome.reason));
        break;
    }
}

} // namespace kavra::app
