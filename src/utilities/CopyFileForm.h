#pragma once

#include <QDialog>

class QLineEdit;

namespace kavra::app {

// TfrmCopiaArquivo: copies one file to a destination the caller proposes.
class CopyFileForm : public QDialog {
    Q_OBJECT
public:
    CopyFileForm(const QString& source, const QString& destination, QWidget* parent = nullptr);

    QLineEdit* edOrigem;
    QLineEdit* edDestino;

public slots:
    void copiar();
};

} // namespace kavra::app
