#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;

namespace kavra::app {

// TfrmCopiaArquivo: copies one file to a destination the caller proposes.
class CopyFileForm : public QDialog {
    Q_OBJECT
public:
    // Why a source may not be copied (empty when it may), asked on every copy.
    using Check = std::function<QString(const QString& source)>;

    CopyFileForm(const QString& source, const QString& destination, QWidget* parent = nullptr,
                 Check check = {});

    QLineEdit* edOrigem;
    QLineEdit* edDestino;

public slots:
    void copiar();

private:
    Check m_check;
};

} // namespace kavra::app
