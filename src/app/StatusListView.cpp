/*
 * Draws the list of export lines. statusIcon paints one small round icon per status and keeps it
 * for reuse. StatusListPresenter sits between the StatusList model and the tree view, adding the
 * icon, the row colours and black text. StatusListView sets up the columns, splits the spare width
 * between the two wide columns on each resize, and opens a line's saved file in the configured
 * editor on a double click or Enter. createStatusLegend uses the same icons, so the legend and the
 * list always match.
 */
#include "app/StatusListView.h"

#include "data/ExportParams.h"
#include "export/StatusList.h"
#include "widgets/FlowLayout.h"
#include "widgets/FormStack.h"

#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace kavra::app {

// Each icon is painted on its first request and kept in a function-local static array after that.
// A status outside 0 to 5 returns a null icon before the array is ever indexed.
QIcon statusIcon(int status) {
    static QIcon icons[6];
    if (status < 0 || status > 5)
        return {};
    if (!icons[status].isNull())
        return icons[status];
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The colours are indexed by status, so their order must follow the cases of the switch below.
    // The rim is a darker shade of the same colour.
    static const QColor fills[] = {QColor(200, 40, 40),   QColor(30, 150, 60),
                                   QColor(230, 170, 20),  QColor(140, 140, 140),
                                   QColor(40, 90, 190),   QColor(120, 80, 150)};
    p.setBrush(fills[status]);
    p.setPen(QPen(fills[status].darker(140), 1));
    // The 14-pixel circle is inset by one pixel so its 1-pixel rim stays inside the 16-pixel
    // pixmap.
    p.drawEllipse(QRectF(1, 1, 14, 14));
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (status) {
    case 0: // data with errors: a cross
        p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
        p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
        break;
    case 1: { // success: a tick
        QPainterPath tick;
        tick.moveTo(4.5, 8.5);
        tick.lineTo(7, 11);
        tick.lineTo(11.5, 5);
        // The tick is an open path, so the brush left over from the circle is cleared; otherwise
        // the path would be filled.
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
        break;
    }
    case 2: // being filled: three dots
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        for (qreal x : {4.5, 8.0, 11.5})
            p.drawEllipse(QPointF(x, 8), 1.3, 1.3);
        break;
    case 3: // no data: a dash
        p.drawLine(QPointF(4.5, 8), QPointF(11.5, 8));
        break;
    case 4: // produced elsewhere: an "i"
        p.drawLine(QPointF(8, 7), QPointF(8, 11.5));
        p.drawPoint(QPointF(8, 4.5));
        break;
    case 5: // from an earlier run: a clock's hands
        p.drawLine(QPointF(8, 8), QPointF(8, 4.5));
        p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
        break;
    }
    // The painter must finish with the pixmap before the pixmap is copied into the cached icon.
    p.end();
    icons[status] = QIcon(pm);
    return icons[status];
}

// Rows alternate by proxy row index: even rows, counting from 0, are pale yellow and odd rows are
// pale green.
QColor StatusListPresenter::rowColour(int row) {
    return row % 2 == 0 ? QColor(255, 255, 236) : QColor(210, 230, 210);
}

QVariant StatusListPresenter::data(const QModelIndex& index, int role) const {
    if (index.isValid()) {
        // Background and text colour are fixed here, so black text always sits on the two pale row
        // colours. Every role not handled here falls through to the source model.
        if (role == Qt::BackgroundRole)
            return rowColour(index.row());
        if (role == Qt::ForegroundRole)
            return QColor(Qt::black);
        // Only column 0 gets an icon, chosen from the number the source gives for StatusRole.
        if (role == Qt::DecorationRole && index.column() == 0)
            return statusIcon(QIdentityProxyModel::data(index, StatusList::StatusRole).toInt());
    }
    return QIdentityProxyModel::data(index, role);
}

StatusListView::StatusListView(StatusList* list, QWidget* parent)
    : QTreeView(parent), m_list(list), m_presenter(new StatusListPresenter(this)) {
    setObjectName(QStringLiteral("lstStatus"));
    m_presenter->setSourceModel(list);
    setModel(m_presenter);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(false);
    // The file name column holds a whole name beside its icon in any font.
    const int nameWidth =
        qMax(120, fontMetrics().horizontalAdvance(QStringLiteral("WW201103.WWW")) + 16 + 28);
    // The widths follow the model's column order. The widths given here for Descricao and SalvoEm
    // last only until a resize that has room to share.
    const int widths[] = {nameWidth, 300, 70, 85, 85, 200};
    for (int c = 0; c < 6; ++c)
        setColumnWidth(c, widths[c]);
    connect(this, &QTreeView::doubleClicked, this,
            [this](const QModelIndex& i) { openLine(i.row()); });
    // Scrolling to the bottom on each inserted row keeps the newest file line in view while a run
    // reports.
    connect(list, &QAbstractItemModel::rowsInserted, this, [this] { scrollToBottom(); });
}

void StatusListView::resizeEvent(QResizeEvent* event) {
    QTreeView::resizeEvent(event);
    // The two wide columns share what the four fixed ones leave; the
    // description, read line by line, gets the larger part.
    int fixed = 0;
    for (int c : {int(StatusList::Arquivo), int(StatusList::Linhas), int(StatusList::Data),
                  int(StatusList::Tamanho)})
        fixed += columnWidth(c);
    // Worked example: a 1000-pixel view with fixed columns of 120+70+85+85 = 360 leaves room
    // 1000-360-20 = 620. SalvoEm gets 620*2/5 = 248 and Descricao gets 372.
    const int room = width() - fixed - 20;
    // When the view is too narrow, the two wide columns keep their last widths.
    if (room > 0) {
        const int path = room * 2 / 5;
        setColumnWidth(StatusList::Descricao, room - path);
        setColumnWidth(StatusList::SalvoEm, path);
    }
}

void StatusListView::keyPressEvent(QKeyEvent* event) {
    // Enter opens the current line, as a double click does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        currentIndex().isValid()) {
        openLine(currentIndex().row());
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void StatusListView::openLine(int row) {
    // A row outside the engine's list opens nothing.
    if (row < 0 || row >= m_list->lines().size())
        return;
    const QString path = m_list->lines().at(row).path;
    // The editor path is read from the export parameters on each open, so a changed setting takes
    // effect without rebuilding the view.
    const QString editor = ExportParams::editorPath().trimmed();
    // Lines without a saved file (being filled, empty, listed only) open nothing.
    if (path.isEmpty() || editor.isEmpty() || !QFile::exists(editor))
        return;
    // The line's file path is the editor's only argument.
    ExecutaPrograma(editor, {path});
}

QWidget* createStatusLegend(QWidget* parent) {
    auto* legend = new QWidget(parent);
    legend->setObjectName(QStringLiteral("legend"));
    // A narrow window wraps the legend instead of cutting it.
    auto* flow = new FlowLayout(legend, 14);
    flow->setContentsMargins(0, 0, 0, 0);
    using S = FileStatus;
    for (S status : {S::ComSucesso, S::DadosIncorretos, S::SendoPreenchido, S::NenhumaInformacao,
                     S::NaoGerado, S::GeracaoAnterior}) {
        auto* item = new QWidget(legend);
        auto* row = new QHBoxLayout(item);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        auto* icon = new QLabel(item);
        icon->setPixmap(statusIcon(int(status)).pixmap(16, 16));
        auto* text = new QLabel(caption(status), item);
        // Each caption gets an object name built from its status number, so each legend entry can
        // be found by name.
        text->setObjectName(QStringLiteral("legend%1").arg(int(status)));
        row->addWidget(icon);
        row->addWidget(text);
        flow->addWidget(item);
    }
    return legend;
}

} // namespace kavra::app
