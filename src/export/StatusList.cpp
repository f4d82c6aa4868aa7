/*
 * Keeps the run's file status lines as a Qt table model and fills them in as each file is
 * reported. Starting or only listing a file appends a line, which becomes the current line. A
 * finishing report then fills that line's count, date, size and path from the file on disk, or
 * marks it empty. Lines from another list arrive whole through applyReported, and files of earlier
 * runs are appended without moving the current line. A report emits lineReported with the current
 * row.
 */
#include "export/StatusList.h"

#include "data/SaveFile.h"
#include "export/ExportError.h"
#include "export/FileCatalogue.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kavra {

// Indexed by the enum's integer value, so these texts must stay in the order of FileStatus's
// enumerators.
QString caption(FileStatus status) {
    static const char* const captions[] = {"Dados incorretos",   "Com Sucesso",
                                           "Sendo Preenchido",   "Nenhuma Informação",
                                           "Não Gerado por este Módulo", "De Geração Anterior"};
    return QString::fromUtf8(captions[int(status)]);
}

int StatusList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_lines.size());
}

int StatusList::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// Only StatusRole and the display role return data, and StatusRole ignores the column.
QVariant StatusList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    const StatusLine& l = m_lines.at(index.row());
    if (role == StatusRole)
        return int(l.status);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Arquivo:
        return l.name;
    case Descricao:
        return l.description;
    case Linhas:
        return l.lines;
    case Data:
        return l.date;
    case Tamanho:
        return l.size;
    case SalvoEm:
        return l.path;
    default:
        return {};
    }
}

QVariant StatusList::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char* const titles[] = {"Arquivo Gerado", "Descrição do Arquivo", "Linhas", "Data",
                                         "Tamanho",        "Arquivo Salvo em..."};
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(titles[section]) : QVariant();
}

void StatusList::clear() {
    beginResetModel();
    m_lines.clear();
    m_current = -1;
    endResetModel();
}

// The new line becomes current, so the next finishing report completes this line.
void StatusList::addLine(const QString& path, FileStatus status) {
    const QString name = QFileInfo(path).fileName();
    const int row = int(m_lines.size());
    beginInsertRows({}, row, row);
    m_lines.append({name, DescricaoArquivo(name), {}, {}, {}, {}, status});
    endInsertRows();
    m_current = row;
}

// Does nothing before any line exists or after clear(). Otherwise it repaints the whole row.
void StatusList::setCurrentStatus(FileStatus status) {
    if (m_current < 0)
        return;
    m_lines[m_current].status = status;
    emit dataChanged(index(m_current, 0), index(m_current, ColumnCount - 1));
}

void StatusList::ESCREVE_ESTATUS(const QString& path, FileStatus condicao) {
    if (condicao == FileStatus::NaoGerado || condicao == FileStatus::SendoPreenchido) {
        addLine(path, condicao);
    } else if (condicao == FileStatus::NenhumaInformacao) {
        QFile::remove(path);
        setCurrentStatus(FileStatus::NenhumaInformacao);
    } else {
        const qint64 n = ContaLinhas(path);
        if (n < 0)
            throw ExportError(
                fileErrorText(QStringLiteral("ler"), path, QFile(path).errorString()));
        // A finished file with no lines shows as NenhumaInformacao, but unlike an explicit
        // NenhumaInformacao report it stays on disk.
        if (n < 1) {
            setCurrentStatus(FileStatus::NenhumaInformacao);
        } else if (m_current >= 0) {
            StatusLine& l = m_lines[m_current];
            l.lines = QString::number(n);
            l.date = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
            l.size = sizeText(path);
            l.path = QDir::toNativeSeparators(path);
            setCurrentStatus(condicao);
        }
    }
    if (m_current >= 0)
        emit lineReported(m_current);
}

void StatusList::applyReported(const StatusLine& line) {
    // A line that does not start a file completes the current one. When there is no current line
    // yet, it is appended and becomes current.
    if (line.status == FileStatus::SendoPreenchido || line.status == FileStatus::NaoGerado ||
        m_current < 0) {
        const int row = int(m_lines.size());
        beginInsertRows({}, row, row);
        m_lines.append(line);
        endInsertRows();
        m_current = row;
    } else {
        m_lines[m_current] = line;
        emit dataChanged(index(m_current, 0), index(m_current, ColumnCount - 1));
    }
    emit lineReported(m_current);
}

StatusLine earlierFileLine(const QString& path) {
    const QFileInfo info(path);
    const qint64 n = StatusList::ContaLinhas(path);
    return {info.fileName(),
            DescricaoArquivo(info.fileName()),
            n < 0 ? QString() : QString::number(n),
            info.lastModified().toString(QStringLiteral("dd/MM/yyyy")),
            StatusList::sizeText(path),
            QDir::toNativeSeparators(path),
            FileStatus::GeracaoAnterior};
}

void StatusList::addEarlierFile(const QString& path) {
    const int row = int(m_lines.size());
    beginInsertRows({}, row, row);
    m_lines.append(earlierFileLine(path));
    endInsertRows();
}

// Counts newline bytes in 64 KiB blocks. `last` starts as a newline so that an empty file counts
// 0, and a final line without its newline adds one. Example: "a\nb" has one newline and ends in
// 'b', giving 2; "a\n" gives 1.
qint64 StatusList::ContaLinhas(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    qint64 lines = 0;
    char last = '\n';
    char buffer[65536];
    for (;;) {
        const qint64 got = file.read(buffer, sizeof buffer);
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        for (qint64 i = 0; i < got; ++i)
            if (buffer[i] == '\n')
                ++lines;
        last = buffer[got - 1];
    }
    return last == '\n' ? lines : lines + 1;
}

// A missing file shows "1 Kb". Otherwise the size in KiB is rounded to two decimals through the
// locale's own text, then printed without group separators and without trailing zeros or a bare
// decimal point. Example, in a locale using ".": 1536 bytes gives 1.50, shown as "1.5 Kb", and
// 2048 bytes gives "2 Kb".
QString StatusList::sizeText(const QString& path, const QLocale& locale) {
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("1 Kb");
    // Two decimals as the machine writes them, then the shortest form of that number.
    const double kb = locale.toDouble(locale.toString(double(info.size()) / 1024.0, 'f', 2));
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = plain.toString(kb, 'f', 2);
    const QString point = plain.decimalPoint();
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(point))
        text.chop(point.size());
    return text + QStringLiteral(" Kb");
}

} // namespace kavra
