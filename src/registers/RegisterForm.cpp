/*
 * A two-tab register dialog: a Cadastro tab of editors bound to table columns, and a Visualizar
 * tab listing the rows, along with the editor factories and key handling they share. Each editor
 * is registered as a binding of column, widget, getter and setter. showRow pushes the
 * RegisterModel's current row into every setter, and collect pulls every getter back before save.
 * setMode switches between browsing, where the list and Inserir, Alterar and Excluir work, and
 * editing, where the editors, Ok and Cancelar work. editing() gates each button. The list is read
 * whole by runList and sorted by RegisterListModel; a list row is opened by the value in its first
 * column.
 */
#include "registers/RegisterForm.h"

#include "data/DatabaseError.h"
#include "data/Query.h"
#include "registers/RegisterList.h"
#include "registers/TypedDate.h"
#include "widgets/Dialogs.h"
#include "widgets/ScreenPlacement.h"
#include "widgets/StillDropDown.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace kavra::app {

namespace {
constexpr auto kDateFormat = "dd/MM/yyyy";

// Disables a widget that is not editable. Its disabled palette uses dark text on the
// editorColour(false) grey, so a browsed value stays readable instead of taking the style's faded
// grey.
void paint(QWidget* w, bool enabled) {
    w->setEnabled(enabled);
    QPalette p = w->palette();
    p.setColor(QPalette::Base, editorColour(enabled));
    p.setColor(QPalette::Button, editorColour(enabled)); // drop-downs paint with this
    // A browsed row must stay readable: dark text on the grey.
    p.setColor(QPalette::Disabled, QPalette::Base, editorColour(false));
    p.setColor(QPalette::Disabled, QPalette::Button, editorColour(false));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0, 0, 0));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0, 0, 0));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0, 0, 0));
    w->setPalette(p);
}
// Dates in the list as the program writes them everywhere, dd/MM/yyyy.
class ListDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Only QDate values are reformatted; every other type keeps the default, locale-based display.
    QString displayText(const QVariant& value, const QLocale& locale) const override {
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString(QLatin1String(kDateFormat));
        return QStyledItemDelegate::displayText(value, locale);
    }
};
} // namespace

namespace {
// An event filter for a field: F2 clicks the button when it is enabled, and the key is consumed
// even when it is not, so F2 never reaches the field.
class F2Picker : public QObject {
public:
    F2Picker(QWidget* field, QPushButton* button) : QObject(field), m_button(button) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
            if (m_button->isEnabled())
                m_button->click();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPushButton* m_button;
};
} // namespace

void pickWithF2(QWidget* field, QPushButton* button) {
    // The filter is parented to the field and is deleted along with it.
    field->installEventFilter(new F2Picker(field, button));
    button->setToolTip(QStringLiteral("F2 - para Selecionar"));
}

QColor editorColour(bool enabled) {
    // White for editable widgets and a grey-beige for widgets disabled while browsing; paint uses
    // both.
    return enabled ? QColor(255, 255, 255) : QColor(236, 233, 216);
}

RegisterForm::RegisterForm(RegisterTable table, RegisterList list, QStringList listHeaders,
                           QString helpTopic, Buttons buttons, QWidget* parent,
                           const QSqlDatabase& db)
    : QDialog(parent), m_db(db), m_model(db, std::move(table)), m_list(std::move(list)),
      m_headers(std::move(listHeaders)) {
    btnInserir = formButton(QStringLiteral("&Inserir"), this);
    btnAlterar = formButton(QStringLiteral("&Alterar"), this);
    btnExcluir = formButton(QStringLiteral("&Excluir"), this);
    // Alterar is always shown; Inserir and Excluir follow the Buttons flags.
    btnInserir->setVisible(buttons.inserir);
    btnExcluir->setVisible(buttons.excluir);

    tabs = new QTabWidget(this);
    tabCadastro = new QWidget(tabs);
    tabs->addTab(tabCadastro, QStringLiteral(" Cadastro "));
    // listPage runs here, before the lower button row is built; it creates edPesquisa, the radio
    // buttons, btnPesquisar and grid, which setMode touches later.
    tabs->addTab(listPage(tabs), QStringLiteral(" Visualizar "));

    btnAjuda = helpButton(this, helpTopic);
    btnOk = formButton(QStringLiteral("&Ok"), this);
    btnCancelar = formButton(QStringLiteral("&Cancelar"), this);
    btnVoltar = formButton(buttons.voltar, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttonRow({btnInserir, btnAlterar, btnExcluir}, {}));
    layout->addWidget(tabs, 1);
    layout->addLayout(buttonRow({btnAjuda}, {btnOk, btnCancelar, btnVoltar}));

    connect(btnInserir, &QPushButton::clicked, this, &RegisterForm::inserir);
    connect(btnAlterar, &QPushButton::clicked, this, &RegisterForm::alterar);
    connect(btnExcluir, &QPushButton::clicked, this, &RegisterForm::excluir);
    connect(btnOk, &QPushButton::clicked, this, &RegisterForm::ok);
    connect(btnCancelar, &QPushButton::clicked, this, &RegisterForm::cancelar);
    connect(btnVoltar, &QPushButton::clicked, this, &QDialog::reject);
    // Every focus change in the application reaches dateLeft, which ignores changes outside this
    // window.
    connect(qApp, &QApplication::focusChanged, this, &RegisterForm::dateLeft);
}

// The " Visualizar " tab: the search, the sortable list of rows and their count.
QWidget* RegisterForm::listPage(QTabWidget* holder) {
    auto* page = new QWidget(holder);
    QLabel* title = boldLabel(QStringLiteral("Visualizar Cadastros"), page);
    edPesquisa = new QLineEdit(page);
    rbCodigo = new QRadioButton(QStringLiteral("&Código"), page);
    rbDescricao = new QRadioButton(QStringLiteral("&Descrição"), page);
    rbDescricao->setChecked(true);
    btnPesquisar = formButton(QStringLiteral("&Pesquisar"), page);
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Compo para Pesquisa:"), page));
    search->addWidget(edPesquisa, 1);
    search->addWidget(rbCodigo);
    search->addWidget(rbDescricao);
    search->addWidget(btnPesquisar);
    m_listModel = new QSqlQueryModel(this);
    // The grid shows m_sorted, a proxy over the raw query model. Grid row numbers are therefore
    // proxy rows, and openListRow reads them through m_sorted.
    m_sorted = new RegisterListModel(this);
    m_sorted->setSourceModel(m_listModel);
    m_sorted->setSearchColumn(m_list.nameField);
    grid = new QTableView(page);
    grid->setModel(m_sorted);
    grid->setSortingEnabled(true); // a click on a column title sorts by it
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setItemDelegate(new ListDelegate(grid));
    plainRows(grid);
    lblRegistros = new QLabel(page);
    auto* status = new QHBoxLayout;
    status->addWidget(lblRegistros);
    status->addStretch();
    status->addWidget(new QLabel(QStringLiteral("Clique no título da coluna para ordenar"), page));
    auto* listLayout = new QVBoxLayout(page);
    listLayout->addWidget(title);
    listLayout->addLayout(search);
    listLayout->addWidget(grid, 1);
    listLayout->addLayout(status);
    connect(btnPesquisar, &QPushButton::clicked, this, &RegisterForm::pesquisar);
    connect(grid, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { openListRow(index.row()); });
    return page;
}

void RegisterForm::listCodes(int field, const CodeList& codes) {
    m_sorted->setCodes(field, codes);
}

void RegisterForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The first show centres the form, opens the list tab, reads the rows and enters browsing;
    // later shows change nothing.
    if (m_shown)
        return;
    m_shown = true;
    centreOnScreen(this);
    tabs->setCurrentIndex(1); // the list, until a row is chosen or inserted
    openList();
    setMode(false);
}

void RegisterForm::bind(const QString& column, QWidget* editor, std::function<QVariant()> get,
                        std::function<void(const QVariant&)> set, bool writable) {
    // Bindings are kept in creation order, which is the order in which collect, showRow and
    // setMode visit them.
    m_bindings.append({column, editor, std::move(get), std::move(set), writable});
}

QLineEdit* RegisterForm::textEditor(const QString& column, int maxLength) {
    auto* e = new QLineEdit(tabCadastro);
    e->setMaxLength(maxLength);
    // The form filters this editor's keys, so Up and Down move focus (see eventFilter).
    e->installEventFilter(this);
    // The limit is for typing: a longer value already stored is shown whole,
    // so that saving the row never cuts it.
    bind(
        column, e, [e] { return QVariant(e->text()); },
        [e, maxLength](const QVariant& v) {
            const QString text = v.toString().trimmed();
            // With maxLength 40 and a stored 55-character value, the limit rises to 55; a shorter
            // value brings it back to 40.
            e->setMaxLength(std::max<int>(maxLength, static_cast<int>(text.size())));
            e->setText(text);
            e->setCursorPosition(0);
        });
    return e;
}

// Empty when the column is NULL; a date that does not exist is refused as the
// field is left, and again by Ok.
QLineEdit* RegisterForm::dateEditor(const QString& column) {
    auto* e = new QLineEdit(tabCadastro);
    e->setInputMask(QStringLiteral("99/99/9999;_"));
    e->setMaximumWidth(110);
    m_dates << e;
    e->installEventFilter(this);
    bind(
        column, e,
        [e]() -> QVariant {
            // Any reading other than Valid, a blank field included, becomes a typed null date, so
            // the column gets NULL. An impossible date does not get this far through Ok, because
            // checkDates stops it first.
            const TypedDate d = readTypedDate(e->text());
            return d.kind == TypedDate::Kind::Valid ? QVariant(d.date)
                                                    : QVariant(QMetaType::fromType<QDate>());
        },
        [e](const QVariant& v) {
            e->setText(v.isNull() ? QString() : v.toDate().toString(QLatin1String(kDateFormat)));
        });
    return e;
}

QLineEdit* RegisterForm::numberEditor(const QString& column) {
    auto* e = new QLineEdit(tabCadastro);
    e->installEventFilter(this);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(160);
    bind(
        column, e,
        [e]() -> QVariant {
            const QString t = e->text().trimmed();
            // An empty field becomes a null double, so the column gets NULL rather than zero.
            if (t.isEmpty())
                return QVariant(QMetaType::fromType<double>());
            bool ok = false;
            // Read in the Brazilian locale, "1.234,56" gives 1234.56. Text that does not parse is
            // passed on as the raw string rather than dropped.
            const double v = QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(t, &ok);
            return ok ? QVariant(v) : QVariant(t);
        },
        [e](const QVariant& v) {
            e->setText(
                v.isNull()
                    ? QString()
                    : QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.toDouble(), 'f', 2));
        });
    return e;
}

QComboBox* RegisterForm::codeEditor(const QString& column, const CodeList& codes) {
    auto* c = new QComboBox(tabCadastro);
    keepCodeStill(c); // Up and Down move between the fields there too
    for (const auto& [code, text] : codes)
        c->addItem(text, code);
    // No item is selected until a value is set; until then the getter yields a null QVariant.
    c->setCurrentIndex(-1);
    bind(
        column, c, [c] { return c->currentIndex() < 0 ? QVariant() : c->currentData(); },
        [c](const QVariant& v) { c->setCurrentIndex(c->findData(v.toString().trimmed())); });
    return c;
}

QPlainTextEdit* RegisterForm::memoEditor(const QString& column, int maxLength) {
    auto* m = new QPlainTextEdit(tabCadastro);
    m->setTabChangesFocus(true);
    connect(m, &QPlainTextEdit::textChanged, m, [m, maxLength] {
        const QString t = m->toPlainText();
        // Typing or pasting past maxLength cuts the text back. The signal blocker stops the reset
        // from re-entering this handler, and the cursor is moved to the end.
        if (t.size() > maxLength) {
            QSignalBlocker block(m);
            m->setPlainText(t.left(maxLength));
            m->moveCursor(QTextCursor::End);
        }
    });
    bind(
        column, m, [m] { return QVariant(m->toPlainText()); },
        [m](const QVariant& v) { m->setPlainText(v.toString()); });
    return m;
}

QWidget* RegisterForm::radioEditor(const QString& column, const QString& title,
                                   const CodeList& codes) {
    auto* box = new QGroupBox(title, tabCadastro);
    auto* group = new QButtonGroup(box);
    auto* layout = new QHBoxLayout(box);
    for (int i = 0; i < codes.size(); ++i) {
        auto* r = new QRadioButton(codes[i].second, box);
        group->addButton(r, i);
        layout->addWidget(r);
    }
    bind(
        column, box,
        [group, codes] {
            // Button ids are indexes into codes, so the checked id maps straight back to its code.
            return group->checkedId() < 0 ? QVariant() : QVariant(codes[group->checkedId()].first);
        },
        [group, codes](const QVariant& v) {
            // Exclusivity is lifted so that every button can be unchecked when the value matches
            // no code; in an exclusive group, a checked button cannot be cleared by
            // setChecked(false).
            group->setExclusive(false);
            for (int i = 0; i < codes.size(); ++i)
                group->button(i)->setChecked(codes[i].first == v.toString().trimmed());
            group->setExclusive(true);
        });
    return box;
}

QLineEdit* RegisterForm::shownColumn(const QString& column) {
    auto* e = new QLineEdit(tabCadastro);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    bind(
        column, e, [e] { return QVariant(e->text()); },
        [e](const QVariant& v) {
            e->setText(v.toString().trimmed());
            e->setCursorPosition(0); // a long name shows its beginning
        },
        false);
    return e;
}

QLabel* RegisterForm::titleLabel(const QString& text) {
    return boldLabel(text, tabCadastro);
}

void RegisterForm::editOnly(QWidget* w) {
    m_editOnly << w;
}

void RegisterForm::collect() {
    // Every binding, writable or not, writes its getter's value into the model's current row.
    for (const Binding& b : m_bindings)
        m_model.setValue(b.column, b.get());
}

void RegisterForm::showRow() {
    for (const Binding& b : m_bindings)
        b.set(m_model.value(b.column));
}

void RegisterForm::setColumn(const QString& column, const QVariant& value) {
    // The model is set first, then each editor bound to that column is refreshed, so a value
    // computed in code shows at once.
    m_model.setValue(column, value);
    for (const Binding& b : m_bindings)
        if (b.column == column)
            b.set(value);
}

// Browsing: the list and the row-level buttons; editing: the editors, Ok and
// Cancelar. Help stays available in both.
void RegisterForm::setMode(bool edit) {
    // An editor is enabled only when editing and when its binding is writable.
    for (const Binding& b : m_bindings)
        paint(b.editor, edit && b.writable);
    for (QWidget* w : m_editOnly)
        w->setEnabled(edit);
    for (QWidget* w : {btnOk, btnCancelar})
        w->setEnabled(edit);
    for (QWidget* w : {btnInserir, btnAlterar, btnExcluir, btnVoltar, btnPesquisar})
        w->setEnabled(!edit);
    paint(edPesquisa, !edit);
    paint(grid, !edit);
    rbCodigo->setEnabled(!edit);
    rbDescricao->setEnabled(!edit);
}

bool RegisterForm::openList() {
    // The stored search (its kind and its text) is reapplied on every reread, including the one
    // after each save.
    return runList(listStatement(m_list, m_searchBy, m_searchText));
}

// The list is read whole so that its count is the number of rows.
bool RegisterForm::runList(const Sql& statement) {
    QSqlQuery q(m_db);
    try {
        q = runStatement(m_db, statement, false);
    } catch (const DatabaseError& e) {
        // When the statement fails, the grid keeps its previous rows and the result is false.
        showMessage(errorMessage(e.text()));
        return false;
    }
    m_listModel->setQuery(std::move(q));
    // Fetching everything makes rowCount the full count rather than the first batch, which the
    // count label relies on.
    while (m_listModel->canFetchMore())
        m_listModel->fetchMore();
    for (int i = 0; i < m_headers.size(); ++i)
        m_listModel->setHeaderData(i, Qt::Horizontal, m_headers[i]);
    // Fields after the titled ones serve the search and the marks, not the eye.
    for (int i = 0; i < m_listModel->columnCount(); ++i)
        grid->setColumnHidden(i, i >= m_headers.size());
    // Only a name search is handed to the proxy as filter text; a code search leaves the proxy
    // unfiltered and relies on the statement built from m_searchBy.
    m_sorted->setSearchText(m_searchBy == SearchBy::Name ? m_searchText : QString());
    lblRegistros->setText(QStringLiteral(".: %1 Registros encontrados.").arg(listRows()));
    // Rows in the statement's order until a column title is clicked; names
    // ordered as people read them.
    // (The indicator first: clearing it sorts the view by no column.)
    grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    const bool byName = m_list.sortField >= 0 && (m_searchBy || m_list.orderedWithoutSearch);
    // A sortField of -1 means the list has no sort column; -1 also makes the proxy keep the
    // statement's order.
    m_sorted->sort(byName ? m_list.sortField : -1);
    grid->resizeColumnsToContents();
    // m_stretch is the column that takes the leftover width; it is skipped when the statement
    // returned fewer columns.
    if (m_stretch < m_listModel->columnCount())
        grid->horizontalHeader()->setSectionResizeMode(m_stretch, QHeaderView::Stretch);
    return true;
}

int RegisterForm::listRows() const {
    return m_sorted->rowCount();
}

void RegisterForm::openListRow(int row) {
    if (editing() || row < 0 || row >= m_sorted->rowCount())
        return;
    // The key comes from column 0 of the proxy row, so a sorted view still loads the row the user
    // clicked.
    const QVariant key = m_sorted->index(row, 0).data();
    try {
        m_model.load(key);
    } catch (const DatabaseError& e) {
        showMessage(errorMessage(e.text()));
        return;
    }
    // Loading alone does not start editing: the Cadastro tab shows the row with its editors
    // disabled until Alterar.
    showRow();
    tabs->setCurrentWidget(tabCadastro);
}

void RegisterForm::inserir() {
    if (editing())
        return;
    // The new row starts from defaults(), and showRow fills the editors with those values before
    // editing begins.
    m_model.insert(defaults());
    showRow();
    setMode(true);
    tabs->setCurrentWidget(tabCadastro);
    firstEditor()->setFocus();
}

void RegisterForm::alterar() {
    // When the model's edit returns false, the form stays browsing.
    if (editing() || !m_model.edit())
        return;
    setMode(true);
    tabs->setCurrentWidget(tabCadastro);
    firstEditor()->setFocus();
}

void RegisterForm::excluir() {
    if (editing() || !m_model.hasRow())
        return;
    if (!Dialogs::current().askYesNo(
            attention(QStringLiteral("Confirma a exclusão de %1?").arg(recordLabel()),
                      MessageIcon::Question)))
        return;
    // ok then saves the removal and, on success, rereads the list.
    if (m_model.remove())
        ok();
}

QString RegisterForm::recordLabel() const {
    // The key column's value is trimmed and quoted: a key of 0042 gives "0042".
    return QStringLiteral("\"%1\"").arg(m_model.value(m_model.table().key).toString().trimmed());
}

void RegisterForm::reject() {
    // Reached while editing mainly by closing the window, since Voltar is disabled and Escape is
    // swallowed then. A No keeps the form open with its edits.
    if (editing()) {
        if (!Dialogs::current().askYesNo(
                attention(QStringLiteral("Descartar as alterações?"), MessageIcon::Question)))
            return;
        cancelar();
    }
    QDialog::reject();
}

bool RegisterForm::checkDates() {
    for (QLineEdit* e : m_dates)
        if (readTypedDate(e->text()).refused()) {
            showMessage(impossibleDateMessage(e->displayText()));
            tabs->setCurrentWidget(tabCadastro);
            e->setFocus();
            return false;
        }
    return true;
}

// A date that does not exist is refused as its field is left; the buttons
// that end the edit (Ok checks again, Cancelar drops it) are let through. The
// message waits for the focus change to end.
void RegisterForm::dateLeft(QWidget* old, QWidget* now) {
    auto* e = qobject_cast<QLineEdit*>(old);
    // Acts only while editing, when one of this form's date fields loses focus to another widget
    // in this window other than Ok or Cancelar, and its text is refused.
    if (!editing() || !e || !m_dates.contains(e) || !now || now->window() != this || now == btnOk ||
        now == btnCancelar || !readTypedDate(e->text()).refused())
        return;
    // The check is repeated inside the timer because the state may change before it runs. The
    // timer is tied to e, so it is dropped if the field is destroyed.
    QTimer::singleShot(0, e, [this, e] {
        if (!editing() || !readTypedDate(e->text()).refused())
            return;
        showMessage(impossibleDateMessage(e->displayText()));
        tabs->setCurrentWidget(tabCadastro);
        e->setFocus();
        e->selectAll();
    });
}

void showRefusal(const ErrorTranslation& t) {
    for (const UserMessage& m : t.messages)
        showMessage(m);
    // When a translation asks for it, the application exits with code 1 after all its messages are
    // shown.
    if (t.endProgram)
        QCoreApplication::exit(1);
}

void RegisterForm::showFailure(const ErrorTranslation& t) {
    showRefusal(t);
}

void RegisterForm::ok() {
    // When not editing, as when called from excluir, no dates are checked and no editors are
    // collected; only the model's pending change is saved.
    const bool typed = editing();
    if (typed && !checkDates())
        return;
    if (typed)
        collect();
    if (const std::optional<ErrorTranslation> refusal = m_model.save()) {
        // Nothing was stored; the user's edits stay on the form to be corrected.
        showFailure(*refusal);
        // If the failed save left the model out of editing, the editors are refreshed from it;
        // setMode then matches whichever state remains.
        if (!editing())
            showRow();
        setMode(editing());
        return;
    }
    showRow();
    // After a successful save, the list is reread so the stored row appears, still filtered by the
    // current search.
    openList();
    setMode(false);
    if (typed)
        saved();
}

void RegisterForm::cancelar() {
    // The model's pending change is dropped, and showRow puts the stored values back into the
    // editors.
    m_model.cancel();
    showRow();
    setMode(false);
}

void RegisterForm::pesquisar() {
    m_searchBy = rbCodigo->isChecked() ? SearchBy::Code : SearchBy::Name;
    // The search is stored so that later rereads, such as the one after Ok, keep it.
    m_searchText = edPesquisa->text();
    openList();
}

// Enter moves to the next field instead of pressing a button, and searches
// in the search field. Escape closes only a form that is browsing: edits are
// left through Ok or Cancelar.
void RegisterForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && editing())
        return;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        focusWidget() == edPesquisa) {
        pesquisar();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Buttons keep Enter to press themselves, and memo fields keep it to start a new line;
        // every other field passes focus on.
        if (QWidget* f = focusWidget();
            f && !qobject_cast<QPushButton*>(f) && !qobject_cast<QPlainTextEdit*>(f)) {
            focusNextChild();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

// Up and Down move between the fields, as Enter does (drop-downs keep their
// code the same way: keepCodeStill).
bool RegisterForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // With Alt or Ctrl held, the arrows keep their normal meaning in the field.
        const bool plain = !(key->modifiers() & (Qt::AltModifier | Qt::ControlModifier));
        if (plain && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up)) {
            key->key() == Qt::Key_Down ? focusNextChild() : focusPreviousChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kavra::app
