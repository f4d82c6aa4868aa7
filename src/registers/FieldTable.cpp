/*
 * Turns a declarative FieldTable into the widgets of a register form's " Cadastro " tab. The free
 * builder functions only fill Field values. build then creates every editor through makeEditor in
 * table order, recording the cursor order in m_tableOrder. Afterwards it lays each block out as a
 * grid or as form rows, held by the tab, by a titled box or by one shared inner QTabWidget. Form
 * rows are runs of fields joined by the beside flag and are placed by addRow. The tab order is
 * chained last, once every editor exists.
 */
#include "registers/FieldTable.h"

#include "registers/RegisterForm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kavra::app {

namespace {
// Sets only kind, column, caption and limit; every other member keeps its default from Field, so a
// limit of 0 stands for kinds that take none.
Field field(Editor kind, const char* column, const char* label, int limit = 0) {
    Field f;
    f.kind = kind;
    f.column = QString::fromUtf8(column);
    f.caption = QString::fromUtf8(label);
    f.limit = limit;
    return f;
}

// Neither a column's editor nor its button: nothing the cursor stops at.
bool takesCursor(const Field& f) {
    // Button fields do take the cursor; only shown columns and notes are left out of m_tableOrder,
    // though they are still laid out.
    return f.kind != Editor::Shown && f.kind != Editor::Note;
}

// The label beside the editor: a radio frame and a button carry their text.
QString sideLabel(const Field& f) {
    // An empty result makes the grid place no label and gives a form row an empty label.
    return f.kind == Editor::Radio || f.kind == Editor::Button ? QString() : f.caption;
}
} // namespace

Field text(const char* column, const char* label, int limit) {
    return field(Editor::Text, column, label, limit);
}
Field number(const char* column, const char* label) {
    return field(Editor::Number, column, label);
}
Field date(const char* column, const char* label) {
    return field(Editor::Date, column, label);
}
Field code(const char* column, const char* label, const CodeList& codes) {
    Field f = field(Editor::Code, column, label);
    f.codes = codes;
    return f;
}
Field picker(const char* column, const char* label, int limit) {
    return field(Editor::Picker, column, label, limit);
}
Field memo(const char* column, const char* label, int limit) {
    return field(Editor::Memo, column, label, limit);
}
Field radio(const char* column, const char* title, const CodeList& codes) {
    Field f = field(Editor::Radio, column, title);
    f.codes = codes;
    return f;
}
Field shown(const char* column, const char* label) {
    return field(Editor::Shown, column, label);
}
Field button(const char* text) {
    // The caption becomes the button's text in makeEditor; the column stays empty.
    return field(Editor::Button, "", text);
}
Field note(std::function<QWidget*(QWidget* parent)> make) {
    // The widget itself is made later, when makeEditor calls make with the tab as parent.
    Field f = field(Editor::Note, "", "");
    f.make = std::move(make);
    return f;
}

// The editor of one line of the table, with the picker's button when it has one.
QWidget* RegisterForm::makeEditor(const Field& f, QPushButton** pickButton) {
    // Each of the ten Editor kinds has a case below that sets w.
    QWidget* w = nullptr;
    switch (f.kind) {
    case Editor::Text:
    case Editor::Picker: {
        QLineEdit* e = textEditor(f.column, f.limit);
        // Accepts whole numbers from 0 to 999999999, so at most nine digits; parented to the
        // editor, the validator is deleted with it.
        if (f.digits)
            e->setValidator(new QIntValidator(0, 999999999, e));
        // editingFinished comes on Return or when the editor loses focus with acceptable text, so
        // the callback runs once the code is typed and left.
        if (f.typed)
            connect(e, &QLineEdit::editingFinished, this, f.typed);
        w = e;
        break;
    }
    case Editor::Number:
        w = numberEditor(f.column);
        break;
    case Editor::Date:
        w = dateEditor(f.column);
        break;
    case Editor::Code:
        w = codeEditor(f.column, f.codes);
        break;
    case Editor::Memo:
        w = memoEditor(f.column, f.limit);
        break;
    case Editor::Radio:
        w = radioEditor(f.column, f.caption, f.codes);
        break;
    case Editor::Shown: {
        QLineEdit* e = shownColumn(f.column);
        e->setPlaceholderText(f.placeholder);
        w = e;
        break;
    }
    case Editor::Button:
        w = formButton(f.caption, tabCadastro);
        editOnly(w);
        break;
    case Editor::Note:
        // The note's widget is whatever make returns, parented to the tab.
        w = f.make(tabCadastro);
        break;
    }
    // The width and height limits touch only the main widget, never the picker's button.
    if (f.maxWidth > 0)
        w->setMaximumWidth(f.maxWidth);
    if (f.maxHeight > 0)
        w->setMaximumHeight(f.maxHeight);
    // Only here is *pickButton written; every other kind relies on the caller passing it in as
    // null, as build does.
    if (f.kind == Editor::Picker) {
        QPushButton* b = formButton(QStringLiteral("..."), tabCadastro);
        b->setMaximumWidth(30);
        editOnly(b);
        pickWithF2(w, b);
        *pickButton = b;
        if (f.keepButton)
            f.keepButton(b);
    }
    // A Button field clicks its own widget; any other field clicks its picker's button, or nothing
    // when it has none, so onClick on a plain text field has no effect.
    QPushButton* clickable = f.kind == Editor::Button ? static_cast<QPushButton*>(w) : *pickButton;
    if (clickable && f.clicked)
        connect(clickable, &QPushButton::clicked, this, f.clicked);
    // Runs last so the form's slot receives the finished widget.
    if (f.keep)
        f.keep(w);
    return w;
}

// The editors are made first, in the table's order, then laid out block by
// block; the cursor goes through them in the same order.
void RegisterForm::build(const FieldTable& table) {
    // Per block, editors and picker buttons lie parallel to block.fields, index for index, with a
    // null button where a field has no picker.
    struct Made {
        std::vector<QWidget*> editors;
        std::vector<QPushButton*> buttons;
    };
    std::vector<Made> made(table.blocks.size());
    for (size_t b = 0; b < table.blocks.size(); ++b)
        for (const Field& f : table.blocks[b].fields) {
            QPushButton* pick = nullptr;
            made[b].editors.push_back(makeEditor(f, &pick));
            made[b].buttons.push_back(pick);
            if (!takesCursor(f))
                continue;
            // The editor goes before its picker button, so Tab moves from a typed code to its
            // "..." and then on.
            m_tableOrder << made[b].editors.back();
            if (pick)
                m_tableOrder << pick;
        }

    const QString title = QString::fromUtf8(table.title);
    // A tab of one plain form is that form, the title its first row: the rows
    // keep to the top and the labels to their own width.
    const bool plain = table.blocks.size() == 1 && table.blocks[0].holder == Block::Holder::Tab &&
                       table.blocks[0].shape == Block::Shape::Form && table.spacing < 0 &&
                       !table.margins && !table.stretch;
    // A plain table gets no outer layout: the single form layout is set straight on tabCadastro,
    // and the title becomes its first row below. Gestores' table, one Tab form with default
    // spacing, no margins and no stretch, takes this path.
    QVBoxLayout* layout = plain ? nullptr : new QVBoxLayout(tabCadastro);
    if (layout && table.spacing >= 0)
        layout->setSpacing(table.spacing);
    if (layout && table.margins)
        layout->setContentsMargins(*table.margins);
    if (layout && !title.isEmpty())
        layout->addWidget(titleLabel(title));

    QTabWidget* pages = nullptr;
    for (size_t b = 0; b < table.blocks.size(); ++b) {
        const Block& block = table.blocks[b];
        const std::vector<QWidget*>& editors = made[b].editors;
        // A Tab block in a non-plain table keeps a null holder, so its layout is made without a
        // parent and added to the outer layout at the end of the loop.
        QWidget* holder = plain ? tabCadastro : nullptr;
        if (block.holder == Block::Holder::Frame) {
            holder = new QGroupBox(block.title, tabCadastro);
            layout->addWidget(holder);
        } else if (block.holder == Block::Holder::Page) {
            // All Page blocks share one QTabWidget, made at the first Page block and standing
            // where that block falls among the others.
            if (!pages) {
                pages = new QTabWidget(tabCadastro);
                layout->addWidget(pages);
            }
            holder = new QWidget(pages);
        }
        QLayout* blockLayout = nullptr;
        if (block.shape == Block::Shape::Grid) {
            auto* cells = new QGridLayout(holder);
            if (block.rowSpacing >= 0)
                cells->setVerticalSpacing(block.rowSpacing);
            if (block.stretchColumn >= 0)
                cells->setColumnStretch(block.stretchColumn, 1);
            for (size_t i = 0; i < editors.size(); ++i) {
                const Field& f = block.fields[i];
                // A grid label is placed only when a label cell is given and the field has a side
                // label, so a radio frame or button gets none.
                if (f.labelCell && !sideLabel(f).isEmpty())
                    cells->addWidget(new QLabel(sideLabel(f), holder ? holder : tabCadastro),
                                     f.labelCell->row, f.labelCell->column, f.labelCell->rowSpan,
                                     f.labelCell->columnSpan);
                // A field with no editor cell lands at row 0, column 0, one cell. With cell(2, 0,
                // 3) the label goes to (2, 0) and the editor to (2, 1) across three columns.
                const Cell at = f.editorCell.value_or(Cell{});
                cells->addWidget(editors[i], at.row, at.column, at.rowSpan, at.columnSpan);
            }
            blockLayout = cells;
        } else {
            auto* form = new QFormLayout(holder);
            if (block.rowSpacing >= 0)
                form->setVerticalSpacing(block.rowSpacing);
            if (plain && !title.isEmpty())
                form->addRow(titleLabel(title));
            // Each row runs from one field through the following fields marked beside. In
            // Gestores, EMPRESA with NOME_1 beside it gives first = 1 and end = 3.
            for (size_t i = 0; i < editors.size();) {
                size_t end = i + 1;
                while (end < editors.size() && block.fields[end].beside)
                    ++end;
                addRow(form, block.fields, editors, made[b].buttons, i, end);
                i = end;
            }
            blockLayout = form;
        }
        // A Frame's layout is already installed on its box by the constructor, and a plain form on
        // the tab, so only Page and Tab blocks need placing here.
        if (block.holder == Block::Holder::Page)
            pages->addTab(holder, block.title);
        else if (layout && block.holder == Block::Holder::Tab)
            layout->addLayout(blockLayout);
    }
    if (layout && table.stretch)
        layout->addStretch();
    // Chains neighbours pair by pair; with fewer than two entries nothing is set.
    for (qsizetype i = 1; i < m_tableOrder.size(); ++i)
        setTabOrder(m_tableOrder[i - 1], m_tableOrder[i]);
}

// One row of a form block: fields [first, end) of the table. The first
// field's label is the row's; a later field's label stands before it.
void RegisterForm::addRow(QFormLayout* form, const std::vector<Field>& fields,
                          const std::vector<QWidget*>& editors,
                          const std::vector<QPushButton*>& buttons, size_t first, size_t end) {
    const Field& head = fields[first];
    // A row is alone when it has one field, no picker button and no spare width after it.
    const bool alone = end == first + 1 && !buttons[first] && !head.spaceAfter;
    if (alone && head.frame.isEmpty()) {
        QWidget* editor = editors[first];
        // addRow with one widget spans both the label and the field column.
        if (head.whole)
            form->addRow(editor);
        else if (head.wrapCaption) {
            // A QLabel rather than a string, so the long caption can break over lines.
            auto* label = new QLabel(head.caption, tabCadastro);
            label->setWordWrap(true);
            form->addRow(label, editor);
        } else
            form->addRow(sideLabel(head), editor);
        return;
    }
    // Otherwise the row's widgets line up in one horizontal layout. For EMPRESA it holds
    // edEmpresa, its "..." button, then edNomeEmpresa with stretch 1 and no label, since that
    // shown field's caption is empty.
    auto* row = new QHBoxLayout;
    for (size_t i = first; i < end; ++i) {
        const Field& f = fields[i];
        // The first field's label is given to the form row below, not repeated inside it.
        if (i > first && !sideLabel(f).isEmpty())
            row->addWidget(new QLabel(sideLabel(f), tabCadastro));
        // A name shown beside a code takes the width the row leaves.
        row->addWidget(editors[i], f.kind == Editor::Shown ? 1 : 0);
        if (buttons[i])
            row->addWidget(buttons[i]);
        if (f.spaceAfter)
            row->addStretch();
    }
    // With no frame the head's label stays on the left of the row.
    if (head.frame.isEmpty()) {
        form->addRow(sideLabel(head), row);
        return;
    }
    // A titled row sits tight in its box.
    auto* box = new QGroupBox(head.frame, tabCadastro);
    // In a framed row the box title stands in for the head's label, which is not shown, and the
    // box spans both form columns.
    box->setLayout(row);
    row->setContentsMargins(6, 2, 6, 2);
    form->addRow(box);
}

} // namespace kavra::app
