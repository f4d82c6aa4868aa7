#pragma once

#include <QDialog>

class QLineEdit;

namespace kavra::app {

// TfrmCaminhoNotas: the text editor that opens the listed export files.
class CaminhoNotas : public QDialog {
    Q_OBJECT
public:
    explicit CaminhoNotas(QWidget* parent = nullptr);
    QLineEdit* edCaminho;
    void salvar();
    void procurar();
};

} // namespace kavra::app
