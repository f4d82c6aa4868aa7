/*
 * Dialogs::current gives the installed Dialogs, or a static WidgetDialogs when none is installed,
 * so showMessage and other callers reach either a test's answers or real modal boxes.
 * WidgetDialogs opens QMessageBox, QInputDialog and chooseFile on the active window. chooseFile
 * sets a PortugueseFileColumns proxy on Qt's own file dialog, which rewrites the size, type and
 * date texts.
 */
#include "widgets/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>
#include <QTimer>

namespace kavra::app {

namespace {
Dialogs*& installed() {
    // The pointer is not owned: install never deletes it, so whoever installs an object keeps it
    // alive until nullptr is installed again.
    static Dialogs* dialogs = nullptr;
    return dialogs;
}
} // namespace

Dialogs& Dialogs::current() {
    // Built on the first call and used whenever nothing is installed.
    static WidgetDialogs boxes;
    return installed() ? *installed() : boxes;
}

void Dialogs::install(Dialogs* dialogs) {
    installed() = dialogs;
}

namespace {
QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    }
    // Reached only for a value outside the listed enumerators.
    return QMessageBox::Information;
}
} // namespace

void WidgetDialogs::show(const UserMessage& message) {
    QMessageBox box(boxIcon(message.icon), message.caption, message.text, QMessageBox::Ok,
                    QApplication::activeWindow());
    // Enter and Esc answer it whatever holds its focus.
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    // A message before any window of the program (the start-up's) is not
    // given the keyboard by every window manager: it asks for it.
    QTimer::singleShot(0, &box, [&box] {
        box.raise();
        box.activateWindow();
    });
    box.exec();
}

bool WidgetDialogs::askYesNo(const UserMessage& question) {
    QMessageBox box(boxIcon(question.icon), question.caption, question.text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    // Custom buttons carry the Portuguese labels in place of the standard Yes and No.
    QPushButton* yes = box.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
    // Enter, Esc and closing the window all answer "Não", so the result is true only after a click
    // on "Sim".
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

namespace {
class PortugueseFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        // A source that is not a QFileSystemModel, or any role but display, passes through
        // unchanged.
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QFileInfo info = files->fileInfo(source);
        switch (index.column()) {
        case 1:
            // Columns 1 to 3 are size, type and date in QFileSystemModel's order. Folders show no
            // size; 1536 bytes reads "1,5 KB" with 1024-based units and a decimal comma.
            return info.isDir() ? QString()
                                : QLocale(QLocale::Portuguese, QLocale::Brazil)
                                      .formattedDataSize(info.size(), 1,
                                                         QLocale::DataSizeTraditionalFormat);
        case 2:
            if (info.isDir())
                return QStringLiteral("Pasta");
            // A suffix of "pdf" gives "Arquivo PDF"; a file with no suffix gives just "Arquivo".
            return info.suffix().isEmpty() ? QStringLiteral("Arquivo")
                                           : QStringLiteral("Arquivo ") + info.suffix().toUpper();
        case 3:
            return files->lastModified(source).toString(QStringLiteral("dd/MM/yyyy hh:mm"));
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }
};
} // namespace

QAbstractProxyModel* portugueseFileColumns(QObject* parent) {
    return new PortugueseFileColumns(parent);
}

QString chooseFile(QWidget* parent, const QString& title, const QString& initial,
                   const QString& filter, bool save) {
    QFileDialog dialog(parent, title, QString(), filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The proxy only takes effect because the native dialog is turned off just above.
    dialog.setProxyModel(portugueseFileColumns(&dialog));
    // The whole date shows, and the dialog stays within an 800x600 screen.
    if (auto* details = dialog.findChild<QTreeView*>())
        details->setColumnWidth(
            3, details->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00")) + 24);
    dialog.resize(qMax(dialog.sizeHint().width(), 760), qMax(dialog.sizeHint().height(), 440));
    const QFileInfo start(initial);
    // A folder such as "C:/folha" opens in place. Any other path, even one that does not exist, is
    // taken as a file: the dialog opens in its folder with its name filled in.
    if (!initial.isEmpty() && start.isDir()) {
        dialog.setDirectory(start.absoluteFilePath());
    } else if (!initial.isEmpty()) {
        dialog.setDirectory(start.absolutePath());
        dialog.selectFile(start.fileName());
    }
    // Cancelling, or accepting with nothing selected, gives an empty path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

std::optional<QString> WidgetDialogs::askSaveFileName(const QString& title, const QString& initial,
                                                      const QString& filter) {
    const QString file = chooseFile(QApplication::activeWindow(), title, initial, filter, true);
    // The empty path chooseFile gives on cancel becomes nullopt.
    return file.isEmpty() ? std::nullopt : std::optional<QString>(file);
}

std::optional<QString> WidgetDialogs::askText(const QString& title, const QString& prompt,
                                              const QString& initial) {
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), title, prompt,
                                               QLineEdit::Normal, initial, &ok);
    // ok is false when the dialog is cancelled, so an accepted empty text still comes back as a
    // value.
    return ok ? std::optional<QString>(text) : std::nullopt;
}

} // namespace kavra::app
