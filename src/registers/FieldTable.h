#pragma once

#include "registers/Registers.h"

#include <QMargins>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace kavra::app {

// What a register form shows of a column, or what else sits among its fields.
enum class Editor {
    Text,   // typed text of at most `limit` characters
    Number, // an amount, right-aligned
    Date,   // dd/MM/yyyy
    Code,   // a drop-down of `codes`
    Picker, // a typed code with its "..." button (and F2) beside it
    Memo,   // lines of text of at most `limit` characters
    Radio,  // a frame titled with the label, one button per code
    Shown,  // a joined column, shown only
    Button, // a button for the row being edited
    Note,   // a text among the fields
};

// A place in a grid block.
struct Cell {
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
};

// One line of a form's table: the column, its label, its editor and where it
// sits. Built as text("NOME", "Nome:", 40).width(300).into(edNome); texts are UTF-8.
struct Field {
    Editor kind = Editor::Text;
    QString column;
    QString caption;
    int limit = 0;
    CodeList codes;
    int maxWidth = 0;  // 0: as wide as its place
    int maxHeight = 0; // 0: as high as its editor likes
    bool digits = false;
    QString placeholder;
    // Form blocks: a field starts a row unless it is beside the one before;
    // the first field's label is the row's, the others' stand before them.
    bool beside = false;
    bool wrapCaption = false;
    bool spaceAfter = false; // the row's spare width goes after this field
    bool whole = false;      // a note or button across label and field
    QString frame;           // the row sits in a box with this title
    // Grid blocks.
    std::optional<Cell> labelCell, editorCell;
    std::function<void()> clicked;          // the picker's "..." or the button
    std::function<void()> typed;            // the picker's code was typed and left
    std::function<QWidget*(QWidget*)> make; // a note made by the form
    std::function<void(QWidget*)> keep, keepButton;

    Field& width(int pixels) { return maxWidth = pixels, *this; }
    Field& height(int pixels) { return maxHeight = pixels, *this; }
    Field& onlyDigits() { return digits = true, *this; }
    Field& hint(const char* text) { return placeholder = QString::fromUtf8(text), *this; }
    Field& besidePrevious() { return beside = true, *this; }
    Field& wrapped() { return wrapCaption = true, *this; }
    Field& thenSpace() { return spaceAfter = true, *this; }
    Field& across() { return whole = true, *this; }
    Field& framed(const char* title) { return frame = QString::fromUtf8(title), *this; }
    // Label at (row, col), editor in the next `span` columns.
    Field& cell(int row, int col, int span = 1) {
        return cells(Cell{row, col}, Cell{row, col + 1, 1, span});
    }
    Field& cells(std::optional<Cell> labelAt, Cell editorAt) {
        labelCell = labelAt;
        editorCell = editorAt;
        return *this;
    }
    Field& onClick(std::function<void()> f) { return clicked = std::move(f), *this; }
    Field& onTyped(std::function<void()> f) { return typed = std::move(f), *this; }
    // The form's pointer to the editor (and to the picker's button).
    template <class W> Field& into(W*& slot) {
        keep = [&slot](QWidget* w) { slot = static_cast<W*>(w); };
        return *this;
    }
    template <class B> Field& buttonInto(B*& slot) {
        keepButton = [&slot](QWidget* w) { slot = static_cast<B*>(w); };
        return *this;
    }
};

Field text(const char* column, const char* label, int limit);
Field number(const char* column, const char* label);
Field date(const char* column, const char* label);
Field code(const char* column, const char* label, const CodeList& codes);
Field picker(const char* column, const char* label, int limit);
Field memo(const char* column, const char* label, int limit);
Field radio(const char* column, const char* title, const CodeList& codes);
Field shown(const char* column, const char* label = "");
Field button(const char* text);
Field note(std::function<QWidget*(QWidget* parent)> make);

// A part of the " Cadastro " tab and its fields: rows of labels and fields,
// or a grid, held by the tab, by a titled box or by a page of inner tabs.
struct Block {
    enum class Shape { Form, Grid };
    enum class Holder { Tab, Frame, Page };
    Shape shape = Shape::Form;
    Holder holder = Holder::Tab;
    QString title;
    int rowSpacing = -1;    // -1: the style's
    int stretchColumn = -1; // the grid column that takes the spare width
    std::vector<Field> fields;

    static Block form(std::vector<Field> fields, int rowSpacing = -1) {
        return {Shape::Form, Holder::Tab, {}, rowSpacing, -1, std::move(fields)};
    }
    static Block grid(int stretchColumn, std::vector<Field> fields) {
        return {Shape::Grid, Holder::Tab, {}, -1, stretchColumn, std::move(fields)};
    }
    static Block frame(const char* title, int rowSpacing, std::vector<Field> fields) {
        return {Shape::Form, Holder::Frame,    QString::fromUtf8(title), rowSpacing,
                -1,          std::move(fields)};
    }
    static Block page(const char* title, Shape shape, int rowSpacing, std::vector<Field> fields) {
        return {shape, Holder::Page, QString::fromUtf8(title), rowSpacing, -1, std::move(fields)};
    }
};

// A register form's " Cadastro " tab: a bold title and its blocks from top to
// bottom. The tab order is the fields' order.
struct FieldTable {
    const char* title = ""; // none when empty
    std::vector<Block> blocks = {};
    int spacing = -1; // between the blocks; -1: the style's
    std::optional<QMargins> margins = std::nullopt;
    bool stretch = false; // spare height below the blocks
};

} // namespace kavra::app
