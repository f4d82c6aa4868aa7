#pragma once

#include "data/Connection.h"
#include "registers/FieldTable.h"
#include "registers/RegisterModel.h"
#include "registers/Registers.h"
#include "widgets/GridDialog.h"

#include <QDialog>
#include <QList>
#include <functional>

class QBoxLayout;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSqlQueryModel;
class QTabWidget;
class QTableView;

namespace kavra {
class RegisterListModel;
}

namespace kavra::app {

// The register form every register shares: a " Cadastro " tab with the row's
// editors and a " Visualizar " tab with the searchable list; browsing and
// editing modes; Inserir / Alterar / Excluir / Ok / Cancelar / Voltar.
class RegisterForm : public QDialog {
    Q_OBJECT
public:
    struct Buttons {
        bool inserir = true;
        bool excluir = true;
        QString voltar = QStringLiteral("&Voltar");
    };
    RegisterForm(RegisterTable table, RegisterList list, QStringList listHeaders, QString helpTopic,
                 Buttons buttons, QWidget* parent, const QSqlDatabase& db);

    RegisterModel& model() { return m_model; }
    const RegisterModel& model() const { return m_model; }
    bool editing() const { return m_model.editing(); }

    QPushButton *btnInserir, *btnAlterar, *btnExcluir, *btnOk, *btnCancelar, *btnVoltar, *btnAjuda,
        *btnPesquisar;
    QTabWidget* tabs;
    QWidget* tabCadastro;
    QLineEdit* edPesquisa;
    QRadioButton *rbCodigo, *rbDescricao;
    QTableView* grid;
    QLabel* lblRegistros;

    // The list's statement ran and was read whole; false with the error shown.
    bool openList();
    void inserir();
    void alterar();
    void excluir();
    void ok();
    void cancelar();
    void pesquisar();
    // Loads the row of a list line into the " Cadastro " tab.
    void openListRow(int row);
    int listRows() const;
    // The dates typed are whole existing dates; otherwise the user is told and
    // the first wrong field takes the cursor.
    bool checkDates();
    // Leaving the form while editing asks before the edits are dropped.
    void reject() override;
    // The editors and buttons of the field table in its order, the tab order.
    const QList<QWidget*>& tableOrder() const { return m_tableOrder; }

protected:
    // Makes the " Cadastro " tab's editors, layout and tab order from the table.
    void build(const FieldTable& table);
    // The list column that takes the spare width (the name or description).
    void setStretchColumn(int column) { m_stretch = column; }
    // The list shows the codes of a field with their meaning.
    void listCodes(int field, const CodeList& codes);
    // What a deletion asks about, as "Orgão \"AA - PREFEITURA\"".
    // By default the row's key.
    virtual QString recordLabel() const;
    // A row typed was stored (not a deletion).
    virtual void saved() {}
    // Values a new row starts with.
    virtual QVariantMap defaults() const = 0;
    // The editor that takes the cursor on Inserir and Alterar: the table's first.
    virtual QWidget* firstEditor() const { return m_tableOrder.value(0); }

    // Editors to model and back.
    void collect();
    void showRow();
    void setColumn(const QString& column, const QVariant& value);
    QSqlDatabase database() const { return m_db; }
    void showFailure(const ErrorTranslation& t);

    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* listPage(QTabWidget* holder);
    struct Binding {
        QString column;
        QWidget* editor;
        std::function<QVariant()> get;
        std::function<void(const QVariant&)> set;
        bool writable = true;
    };
    // Editors: each shows a column and gives back the value typed.
    QLineEdit* textEditor(const QString& column, int maxLength);
    QLineEdit* dateEditor(const QString& column);
    QLineEdit* numberEditor(const QString& column);
    QComboBox* codeEditor(const QString& column, const CodeList& codes);
    QPlainTextEdit* memoEditor(const QString& column, int maxLength);
    QWidget* radioEditor(const QString& column, const QString& title, const CodeList& codes);
    // A read-only view of a joined column, never written back.
    QLineEdit* shownColumn(const QString& column);
    // The form's bold title on the " Cadastro " tab.
    QLabel* titleLabel(const QString& text);
    // A button used only while editing (the organ import, a picker).
    void editOnly(QWidget* w);
    // The editor of a line of the table (and the picker's button).
    QWidget* makeEditor(const Field& f, QPushButton** pickButton);
    void addRow(QFormLayout* form, const std::vector<Field>& fields,
                const std::vector<QWidget*>& editors, const std::vector<QPushButton*>& buttons,
                size_t first, size_t end);
    void bind(const QString& column, QWidget* editor, std::function<QVariant()> get,
              std::function<void(const QVariant&)> set, bool writable = true);
    void setMode(bool edit);
    bool runList(const Sql& statement);
    void dateLeft(QWidget* old, QWidget* now);

    QSqlDatabase m_db;
    RegisterModel m_model;
    RegisterList m_list;
    QStringList m_headers;
    QList<Binding> m_bindings;
    QList<QWidget*> m_editOnly;
    QList<QLineEdit*> m_dates;
    QList<QWidget*> m_tableOrder;
    QSqlQueryModel* m_listModel;
    RegisterListModel* m_sorted;
    // The search in force, kept when the list is read again after a save.
    std::optional<SearchBy> m_searchBy;
    QString m_searchText;
    bool m_shown = false;
    int m_stretch = 1;
};

// F2 in the field presses its pick button ("..."), as F2 picks in the grids.
void pickWithF2(QWidget* field, QPushButton* button);

// Grey for controls that cannot be used now, white for those that can.
QColor editorColour(bool enabled);

// Shows the messages of a refused save; ends the program when they say so.
void showRefusal(const ErrorTranslation& t);

} // namespace kavra::app
