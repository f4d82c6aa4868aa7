/*
 * A frameless tool window with a bold wait message, and a gauge shown only when its maximum is
 * something other than 1.
 */
#include "widgets/WaitWindow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace kavra::app {

WaitWindow::WaitWindow(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("Aguarde..."));
    // 220 of 255 opaque.
    setWindowOpacity(220.0 / 255.0);
    m_text = new QLabel(QStringLiteral("Aguarde..."), this);
    m_text->setAlignment(Qt::AlignCenter);
    QFont f = m_text->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    m_text->setFont(f);
    m_gauge = new QProgressBar(this);
    // A maximum of 1 matches setMaximum's hidden case.
    m_gauge->setMaximum(1);
    m_gauge->setVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_gauge);
    resize(320, 90);
    // Centred on the primary screen's full area, not its available area.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
}

void WaitWindow::setText(const QString& text) {
    m_text->setText(text);
    // The label is painted at once, so the text shows while the caller keeps the event loop busy.
    m_text->repaint();
}

void WaitWindow::setMaximum(int maximum) {
    m_gauge->setMaximum(maximum);
    m_gauge->setVisible(maximum != 1);
}

void WaitWindow::setValue(int value) {
    m_gauge->setValue(value);
}

} // namespace kavra::app
