#pragma once

#include "export/FileStatus.h"

#include <QAbstractTableModel>
#include <QList>
#include <QLocale>
#include <QString>

namespace kavra {

struct StatusLine {
    QString name;
    QString description;
    QString lines;
    QString date;
    QString size;
    QString path;
    FileStatus status = FileStatus::SendoPreenchido;
};

// The line of a month folder's file that a run did not write: its own date,
// the day the earlier run wrote it.
StatusLine earlierFileLine(const QString& path);

// The run's status list: one line per file, the last one added is the current
// line that a file's finishing report completes. Widget-free; views show it.
class StatusList : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Arquivo, Descricao, Linhas, Data, Tamanho, SalvoEm, ColumnCount };
    static constexpr int StatusRole = Qt::UserRole + 1; // the FileStatus as an int

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    void clear();
    // Reports a file: SendoPreenchido or NaoGerado add a line; NenhumaInformacao
    // deletes the file; ComSucesso and DadosIncorretos complete the current line
    // from the file on disk. Throws ExportError when the finished file cannot be read.
    void ESCREVE_ESTATUS(const QString& path, FileStatus condicao);
    // A line reported by a run elsewhere (another thread's list): a line being
    // filled or only listed is appended, any other completes the current line.
    void applyReported(const StatusLine& line);
    // A file of the month folder that the run did not write, listed after the
    // run's lines with its own date; the current line stays.
    void addEarlierFile(const QString& path);

    const QList<StatusLine>& lines() const { return m_lines; }
    int currentLine() const { return m_current; }

    // Lines of a text file (a last line without its end counts); -1 when unreadable.
    static qint64 ContaLinhas(const QString& path);
    static QString sizeText(const QString& path, const QLocale& locale = QLocale());

signals:
    void lineReported(int row);

private:
    void addLine(const QString& path, FileStatus status);
    void setCurrentStatus(FileStatus status);
    QList<StatusLine> m_lines;
    int m_current = -1;
};

} // namespace kavra
