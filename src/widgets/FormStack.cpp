#include "widgets/FormStack.h"

#include <QApplication>
#include <QEventLoop>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QTimer>

namespace kavra::app {

namespace {
constexpr int kLevels = 5;
bool g_levelInUse[kLevels] = {};

// A translucent dark grey veil over the window below the form. It is a child
// widget painted by Qt, so it dims with or without a window manager or a
// compositor, and it takes the clicks meant for the window it covers.
class Veil : public QWidget {
public:
    explicit Veil(QWidget* host) : QWidget(host) {
        setObjectName(QStringLiteral("backgroundLevel"));
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(host->rect());
        host->installEventFilter(this);
        raise();
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), backgroundLevelColour());
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return false;
    }
};

// The window the level dims: the form shown by the level below, else the
// window the form belongs to.
QWidget* veilHost(QDialog* form) {
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != form)
        return modal;
    if (form->parentWidget())
        return form->parentWidget()->window();
    return QApplication::activeWindow();
}

// Shows the form once its level is up, as the background's timer did.
int showOverVeil(int level, QDialog* form) {
    // The host may go while the form is shown; the veil goes with it then.
    QPointer<Veil> veil;
    if (QWidget* host = veilHost(form))
        veil = new Veil(host);
    const auto lift = qScopeGuard([&veil] { delete veil.data(); });
    QEventLoop wait;
    QTimer::singleShot(level < 3 ? 100 : 50, &wait, &QEventLoop::quit);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    int result = QDialog::Rejected;
    try {
        result = form->exec();
    } catch (...) {
        result = QDialog::Rejected; // a failing form closes its background
    }
    return result;
}
} // namespace

QColor backgroundLevelColour() {
    return QColor(83, 83, 83, 200);
}

int backgroundLevelsInUse() {
    int n = 0;
    for (bool used : g_levelInUse)
        n += used ? 1 : 0;
    return n;
}

int ExibeFormulario(QDialog* form) {
    int level = 0;
    while (level < kLevels && g_levelInUse[level])
        ++level;
    if (level == kLevels || !form)
        return 0;
    g_levelInUse[level] = true;
    const int result = showOverVeil(level, form);
    g_levelInUse[level] = false;
    return result;
}

bool ExecutaPrograma(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

} // namespace kavra::app
