#pragma once

#include <QMainWindow>
#include <functional>

class QLabel;
class QMdiArea;
class QMdiSubWindow;

namespace kavra::app {

class ExportForm;

// TFrmPrincipalKAVRA: the multi-document frame with the menu of registration
// forms and utilities, the side bar that opens the export form, and the status bar.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(const QString& userName, QWidget* parent = nullptr);

    static QString version();
    static QString caption();

    ExportForm* exportForm() const;
    // A termination signal: the same path as closing the window, without the
    // question, and with open dialogs dismissed.
    void closeWithoutAsking();
    QLabel* statusPanel(int index) const { return m_panels[index]; }
    QMdiArea* workArea() const { return m_mdi; }

signals:
    // The window has closed for good: the program may end.
    void closed();

public slots:
    void gerarArquivos();
    void arquivoDeHelp();
    void sair();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The export form's inner window asks before its close button cancels a run.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ExportForm* runningExport() const;
    // Asks `question` about the running export; on "Sim" runs `stop` before
    // the run's held events are let through. True on "Sim".
    bool askToStopRun(ExportForm* form, const QString& question, const std::function<void()>& stop);
    // Cancels the run and closes the window once it has ended.
    void quitAfterRun(ExportForm* form);
    void buildMenu();
    QWidget* buildSideBar();
    QMdiSubWindow* visibleInnerWindow() const;
    QMdiArea* m_mdi;
    QLabel* m_panels[4];
    bool m_clientRead = false;
    bool m_closing = false; // a run is being stopped so that the window can close
    bool m_closeWithoutAsking = false;
    bool m_freshFormPending = false;
};

} // namespace kavra::app
