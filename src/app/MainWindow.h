#pragma once

#include <QMainWindow>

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
    QLabel* statusPanel(int index) const { return m_panels[index]; }
    QMdiArea* workArea() const { return m_mdi; }

public slots:
    void gerarArquivos();
    void arquivoDeHelp();
    void sair();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildMenu();
    QWidget* buildSideBar();
    QMdiSubWindow* visibleInnerWindow() const;
    QMdiArea* m_mdi;
    QLabel* m_panels[4];
    bool m_clientRead = false;
};

} // namespace kavra::app
