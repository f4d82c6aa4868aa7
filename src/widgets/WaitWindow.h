#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

namespace kavra::app {

// Tfrmaguarde: "Aguarde..." with a gauge shown only when its maximum is not 1.
class WaitWindow : public QWidget {
    Q_OBJECT
public:
    explicit WaitWindow(QWidget* parent = nullptr);
    void setText(const QString& text);
    void setMaximum(int maximum);
    void setValue(int value);
    QProgressBar* gauge() const { return m_gauge; }

private:
    QLabel* m_text;
    QProgressBar* m_gauge;
};

} // namespace kavra::app
