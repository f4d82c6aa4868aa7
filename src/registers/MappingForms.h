#pragma once

#include "data/Connection.h"
#include "data/DataPacket.h"
#include "registers/MappingModel.h"

#include <QDialog>
#include <optional>

class QAbstractItemModel;
class QLabel;
class QVBoxLayout;
class QPushButton;
class QTableView;

namespace kavra::app {

// A grid that maps host rows to the court's codes: the rows are edited in
// place, none added or removed; "&OK" stores every change at once and the
// form stays open; "&Voltar" drops what was not stored.
class MappingForm : public QDialog {
    Q_OBJECT
public:
    MappingForm(MappingTable mapping, const QString& caption, const QString& title,
                const QStringList& note, const QString& helpTopic, QWidget* parent,
                const QSqlDatabase& db);

    MappingModel* model() const { return m_model; }
    QTableView* grid;
    QLabel* lblTitulo;
    QPushButton *btnOk, *btnVoltar, *btnAjuda;

    void ok();
    // Voltar and the window's close button ask before unsaved changes are dropped.
    void reject() override;
    // Puts a value into the current row's column, as if typed.
    bool setCurrent(const QString& column, const QVariant& value);
    int currentRow() const;

protected:
    // F2 in the grid.
    virtual void pick() {}
    // The current cell changed or a key was released.
    virtual void refreshPanel() {}
    QVBoxLayout* body() const { return m_body; }
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MappingModel* m_model;
    QVBoxLayout* m_body;
    bool m_shown = false;
};

// TFDAKEntidade: the organ of each accounting entity.
class DAKEntidade : public MappingForm {
    Q_OBJECT
public:
    explicit DAKEntidade(QWidget* parent = nullptr,
                         const QSqlDatabase& db = Connection::database());

protected:
    void pick() override;

private:
    QSqlDatabase m_db;
};

// TFDAKUnidade: the court's number and the creating law of each budget unit.
class DAKUnidade : public MappingForm {
    Q_OBJECT
public:
    explicit DAKUnidade(QWidget* parent = nullptr, const QSqlDatabase& db = Connection::database());
};

// TFRMFonte: the court's code of each host fund source.
class FRMFonte : public MappingForm {
    Q_OBJECT
public:
    explicit FRMFonte(QWidget* parent = nullptr, const QSqlDatabase& db = Connection::database());
    QLabel* lblTce; // "TCE-RA: " and the court's code and description

protected:
    void pick() override;
    void refreshPanel() override;
    void showEvent(QShowEvent* event) override;

private:
    std::optional<DataPacket> m_court;
};

// TFLFonte: the court's fund-source table, to pick a code.
class FLFonte : public QDialog {
    Q_OBJECT
public:
    explicit FLFonte(QWidget* parent = nullptr);
    QLabel* lblStatus; // which host fund source the code is chosen for
    QTableView* grid;
    bool loaded() const { return m_table.has_value(); }
    int rows() const;
    QString codigo() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractItemModel* courtRows();
    std::optional<DataPacket> m_table;
    QString m_error;
};

} // namespace kavra::app
