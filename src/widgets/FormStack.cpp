#include "widgets/FormStack.h"

#include "data/ProgramFolder.h"
#include "widgets/Dialogs.h"

#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace kavra::app {

namespace {
constexpr int kLevels = 5;
bool g_levelInUse[kLevels] = {};

// A dark grey veil over the work area; its form is shown on top once it is up.
class Background : public QDialog {
public:
    Background(int level, QDialog* form) : m_form(form) {
        setWindowFlags(Qt::FramelessWindowHint | Qt::Dialog);
        setWindowOpacity(200.0 / 255.0);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(83, 83, 83));
        setPalette(p);
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (screen)
            setGeometry(screen->availableGeometry().isValid() ? screen->availableGeometry()
                                                              : screen->geometry());
        m_timer.setSingleShot(true);
        m_timer.setInterval(level < 3 ? 100 : 50);
        connect(&m_timer, &QTimer::timeout, this, &Background::showForm);
    }

protected:
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        m_timer.start();
    }

private:
    void showForm() {
        int result = QDialog::Rejected;
        try {
            result = m_form->exec();
        } catch (...) {
            result = QDialog::Rejected; // a failing form closes its background
        }
        done(result);
    }
    QDialog* m_form;
    QTimer m_timer;
};
} // namespace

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
    int result = 0;
    {
        Background background(level, form);
        result = background.exec();
    }
    g_levelInUse[level] = false;
    return result;
}

void AbreAjuda(const QString& topic) {
    const QString file = programFile(QStringLiteral("VELT9.chm"));
    if (!QFile::exists(file)) {
        showMessage({QStringLiteral("Arquivo de Ajuda"),
                     QStringLiteral("O Arquivo de Ajuda do VELT 8.0 (VELT9.chm), \nNão foi "
                                    "Encontrado, Faça uma Atualização do Item \"Arquivo de Ajuda "
                                    "do VELT 8.0\"."),
                     MessageIcon::Warning});
        return;
    }
    for (const char* viewer : {"xchm", "kchmviewer", "chmsee"}) {
        const QString path = QStandardPaths::findExecutable(QLatin1String(viewer));
        if (!path.isEmpty() && ExecutaPrograma(path, {file}))
            return;
    }
    // No viewer of its own: leave it to the desktop; the topic cannot be passed then.
    (void)topic;
    QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

bool ExecutaPrograma(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

} // namespace kavra::app
