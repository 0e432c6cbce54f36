/*
 * Shows one list as a stack of four pages: an activity indicator, an error label, the rows and an
 * empty text. The rows come from a ServerListModel, pass through a SheetRowsModel that formats
 * them, and are drawn by a SheetRowDelegate. Signals from the source and setBusy() both end in
 * showModelState(), the one place that picks the page. Taps travel the other way: the view and the
 * delegate report a row number, and the area adds that row's data before passing it on.
 */
#include "presentation/widgets/sheet_list_area.h"

#include "presentation/theme/app_colors.h"
#include "presentation/widgets/activity_indicator.h"
#include "presentation/widgets/sheet_row_delegate.h"

#include <QLabel>
#include <QListView>
#include <QVBoxLayout>

// Without a source the area makes a model of its own, which the constructor without a source
// relies on. m_source must stay declared before m_model, and m_model before m_delegate, because
// each is built from the one before.
SheetListArea::SheetListArea(ServerListModel *source, SheetRowsModel::Formatter formatter, const QString &emptyText,
                             bool redError, QWidget *parent)
    : QStackedWidget(parent)
    , m_source(source ? source : new ServerListModel(this))
    , m_model(new SheetRowsModel(m_source, std::move(formatter), this))
    , m_delegate(new SheetRowDelegate(m_model, this))
{
    setObjectName(QStringLiteral("sheetListArea"));
    m_loading = new QWidget(this);
    auto *centre = new QVBoxLayout(m_loading);
    centre->addWidget(new ActivityIndicator(12, m_loading), 0, Qt::AlignCenter);
    addWidget(m_loading);

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("sheetError"));
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    if (redError)
        m_error->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::red)));
    addWidget(m_error);

    m_view = new QListView(this);
    m_view->setObjectName(QStringLiteral("sheetRows"));
    m_view->setModel(m_model);
    m_view->setItemDelegate(m_delegate);
    m_view->setMouseTracking(true);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setUniformItemSizes(false);
    addWidget(m_view);

    m_empty = new QLabel(emptyText, this);
    m_empty->setObjectName(QStringLiteral("sheetEmpty"));
    m_empty->setProperty("kitText", QStringLiteral("muted"));
    m_empty->setAlignment(Qt::AlignCenter);
    addWidget(m_empty);

    // The view reports a click on whatever row it hits; rows whose formatter cleared tappable are
    // dropped here.
    connect(m_view, &QListView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid() && m_model->sheetRow(index.row()).tappable)
            emit rowTapped(index.row(), m_model->rowAt(index.row()));
    });
    connect(m_delegate, &SheetRowDelegate::actionTriggered, this,
            [this](int row) { emit rowAction(row, m_model->rowAt(row)); });
    // The page depends on the state and on the row count, so the signals that change either are
    // followed. A changed row alone alters neither.
    connect(m_source, &ServerListModel::stateChanged, this, &SheetListArea::showModelState);
    connect(m_source, &QAbstractItemModel::rowsInserted, this, &SheetListArea::showModelState);
    connect(m_source, &QAbstractItemModel::rowsRemoved, this, &SheetListArea::showModelState);
    connect(m_source, &QAbstractItemModel::modelReset, this, &SheetListArea::showModelState);
    // Signals sent before this point were missed, so a model that is already loaded needs this
    // first call.
    showModelState();
}

SheetListArea::SheetListArea(SheetRowsModel::Formatter formatter, const QString &emptyText, bool redError,
                             QWidget *parent)
    : SheetListArea(nullptr, std::move(formatter), emptyText, redError, parent)
{
}

void SheetListArea::setRows(const QList<QVariantMap> &rows)
{
    if (m_source)
        m_source->showRows(rows);
}

void SheetListArea::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    showModelState();
}

void SheetListArea::showModelState()
{
    // A source that has been destroyed counts as idle, which keeps the error branch below from
    // reading through a null m_source.
    const ServerListModel::State state = m_source ? m_source->state() : ServerListModel::State::idle;
    // The order decides when several conditions hold: loading or busy hides an error, and an error
    // hides rows that are still in the model.
    if (m_busy || state == ServerListModel::State::loading) {
        setCurrentWidget(m_loading);
    } else if (state == ServerListModel::State::error) {
        m_error->setText(m_source->error());
        setCurrentWidget(m_error);
    } else if (m_model->rowCount() > 0) {
        setCurrentWidget(m_view);
    } else {
        setCurrentWidget(m_empty);
    }
}

bool SheetListArea::isShowingLoading() const
{
    return currentWidget() == m_loading;
}
