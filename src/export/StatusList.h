#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QLocale>
#include <QString>

namespace kavra {

// File status codes as the status list and its legend know them.
namespace FileStatus {
inline const QString DadosIncorretos = QStringLiteral("0");
inline const QString ComSucesso = QStringLiteral("1");
inline const QString SendoPreenchido = QStringLiteral("2");
inline const QString NenhumaInformacao = QStringLiteral("3");
inline const QString NaoGerado = QStringLiteral("4");
QString caption(int status);
} // namespace FileStatus

struct StatusLine {
    QString name;
    QString description;
    QString lines;
    QString date;
    QString size;
    QString path;
    int status = 2;
};

// The run's status list: one line per file, the last one added is the current
// line that a file's finishing report completes. Widget-free; views show it.
class StatusList : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Arquivo, Descricao, Linhas, Data, Tamanho, SalvoEm, ColumnCount };
    static constexpr int StatusRole = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    void clear();
    // Reports a file: "2" or "4" add a line; "3" deletes the file; "1" and "0"
    // complete the current line from the file on disk. Throws ExportError when
    // the finished file cannot be read.
    void ESCREVE_ESTATUS(const QString& path, const QString& condicao);

    const QList<StatusLine>& lines() const { return m_lines; }
    int currentLine() const { return m_current; }

    // Lines of a text file (a last line without its end counts); -1 when unreadable.
    static qint64 ContaLinhas(const QString& path);
    static QString sizeText(const QString& path, const QLocale& locale = QLocale());

signals:
    void lineReported(int row);

private:
    void addLine(const QString& path, int status);
    void setCurrentStatus(int status);
    QList<StatusLine> m_lines;
    int m_current = -1;
};

} // namespace kavra
