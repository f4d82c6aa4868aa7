#include "widgets/OpenHelp.h"

#include "data/ProgramFolder.h"
#include "widgets/FormStack.h"
#include "widgets/HelpWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPointer>
#include <QStandardPaths>

namespace kavra::app {

namespace {
const char* const kTopicProperty = "kavraHelpTopic";

// F1 reaches the first widget, from the one that has the key up to its
// window and the windows that opened it, that carries a help topic.
class HelpKey : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
            return false;
        for (auto* w = static_cast<QWidget*>(watched); w; w = w->parentWidget()) {
            if (qobject_cast<HelpWindow*>(w))
                return true; // already reading the help
            const QVariant topic = w->property(kTopicProperty);
            if (topic.isValid()) {
                AbreAjuda(topic.toString());
                return true;
            }
        }
        return false;
    }
};
} // namespace

void AbreAjuda(const QString& topic) {
    // The host's help file, where it is installed with a viewer, keeps its
    // place; otherwise the program's own pages answer.
    const QString file = programFile(QStringLiteral("VELT9.chm"));
    if (QFile::exists(file)) {
        // Windows' own viewer takes the topic after the file; the others open the file.
        if (const QString hh = QStandardPaths::findExecutable(QStringLiteral("hh"));
            !hh.isEmpty() && ExecutaPrograma(hh, {QDir::toNativeSeparators(file) + topic}))
            return;
        for (const char* viewer : {"xchm", "kchmviewer", "chmsee"}) {
            const QString path = QStandardPaths::findExecutable(QLatin1String(viewer));
            if (!path.isEmpty() && ExecutaPrograma(path, {file}))
                return;
        }
    }
    mostraAjuda(topic);
}

void ligaAjuda(QWidget* form, QAbstractButton* button, const QString& topic) {
    static QPointer<HelpKey> filter;
    if (!filter) {
        filter = new HelpKey;
        filter->setParent(qApp);
        qApp->installEventFilter(filter);
    }
    form->setProperty(kTopicProperty, topic);
    if (button)
        QObject::connect(button, &QAbstractButton::clicked, form, [topic] { AbreAjuda(topic); });
}

} // namespace kavra::app
