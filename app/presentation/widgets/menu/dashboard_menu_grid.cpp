/*
 * Lays a two-level model out as a list of cells, full-width section titles and rows of tiles, and
 * serves painting, hit testing, scrolling and keyboard moves from that one list. invalidateLayout
 * drops the cells, and ensureLayout rebuilds them when they are dirty or the viewport width has
 * changed, so readers of the cells call it first. Cells stay left to right in content coordinates;
 * shownRect adds scrolling and mirroring when a cell is drawn or hit. Keys pick a tile through
 * moveCursor and goTo, and the resulting change of the current index scrolls it into view.
 */
#include "presentation/widgets/menu/dashboard_menu_grid.h"

#include "presentation/widgets/menu/dashboard_menu_model.h"
#include "presentation/widgets/menu/dashboard_tile_delegate.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

DashboardMenuGrid::DashboardMenuGrid(QWidget *parent)
    : QAbstractItemView(parent)
{
    setObjectName(QStringLiteral("menuGrid"));
    setItemDelegate(new DashboardTileDelegate(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events arrive only while a button is held, and the hover could not
    // follow the pointer.
    setMouseTracking(true);
    // The page shows through around the cards, as it does around other lists.
    setStyleSheet(QStringLiteral("DashboardMenuGrid { background: transparent; border: none; }"));
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(24);
}

void DashboardMenuGrid::setMinimumColumnWidth(int width)
{
    // A least width of 1 keeps the divisor in ensureLayout positive.
    width = qMax(1, width);
    if (width == m_minColumnWidth)
        return;
    m_minColumnWidth = width;
    invalidateLayout();
}

int DashboardMenuGrid::columnCount() const
{
    ensureLayout();
    return m_columns;
}

void DashboardMenuGrid::setModel(QAbstractItemModel *model)
{
    // Must run before the base call: afterwards model() is the new model, and this would cut the
    // connections the base class has just made.
    if (this->model())
        disconnect(this->model(), nullptr, this, nullptr);
    QAbstractItemView::setModel(model);
    if (model) {
        connect(model, &QAbstractItemModel::rowsInserted, this, &DashboardMenuGrid::invalidateLayout);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &DashboardMenuGrid::invalidateLayout);
        connect(model, &QAbstractItemModel::rowsMoved, this, &DashboardMenuGrid::invalidateLayout);
        connect(model, &QAbstractItemModel::modelReset, this, &DashboardMenuGrid::invalidateLayout);
        connect(model, &QAbstractItemModel::layoutChanged, this, &DashboardMenuGrid::invalidateLayout);
        connect(model, &QAbstractItemModel::dataChanged, this, [this] { viewport()->update(); });
    }
    invalidateLayout();
}

// The cells hold plain model indexes, which do not survive a structural change, so they are
// dropped at once. updateGeometries then asks for the content height, which rebuilds them and sets
// the new scroll range.
void DashboardMenuGrid::invalidateLayout()
{
    m_dirty = true;
    m_cells.clear();
    m_hover = QPersistentModelIndex();
    updateGeometries();
    viewport()->update();
}

void DashboardMenuGrid::ensureLayout() const
{
    const int width = viewport()->width();
    if (!m_dirty && width == m_layoutWidth)
        return;
    // Cleared before the model check, so a grid without a model counts as laid out, with no cells
    // and a height of 0.
    m_dirty = false;
    m_layoutWidth = width;
    m_cells.clear();
    m_contentHeight = 0;
    const QAbstractItemModel *source = model();
    if (!source)
        return;
    // Gaps stand only between columns, so one extra gap on the width lets each column count as its
    // least width plus a gap. At width 900 and least width 220, 908 / 228 gives 3 columns, and
    // each tile is (900 - 16) / 3 = 294 wide.
    const int gap = kGap;
    // As many columns as fit at the least width, up to kMaxColumns.
    m_columns = qBound(1, (width + gap) / (m_minColumnWidth + gap), kMaxColumns);
    const int titleHeight = DashboardTileDelegate::sectionHeight(font());
    const int tileWidth = qMax(1, (width - gap * (m_columns - 1)) / m_columns);
    int y = 0;
    // Each title is added before its tiles, and the tiles in model order; this is the reading
    // order that tileIndexes and moveCursor build on.
    for (int s = 0; s < source->rowCount(); ++s) {
        const QModelIndex section = source->index(s, 0);
        m_cells << Cell{section, QRect(0, y, width, titleHeight), true};
        y += titleHeight + 6;
        const int count = source->rowCount(section);
        // With 3 columns and 7 tiles, rows start at 0, 3 and 6, and last stops at 7, so the final
        // row holds one tile.
        for (int first = 0; first < count; first += m_columns) {
            // A row is as tall as its longest title needs.
            const int last = qMin(count, first + m_columns);
            int rowHeight = 0;
            for (int i = first; i < last; ++i) {
                const QString title = source->index(i, 0, section).data(Qt::DisplayRole).toString();
                rowHeight = qMax(rowHeight, DashboardTileDelegate::tileHeight(font(), title, tileWidth));
            }
            // A second pass, because the height must be known before a cell is placed. Tiles of
            // one row share their top, by which verticalNeighbour recognises a row.
            for (int i = first; i < last; ++i) {
                const int column = i - first;
                m_cells << Cell{source->index(i, 0, section), QRect(column * (tileWidth + gap), y, tileWidth, rowHeight),
                                false};
            }
            y += rowHeight + (last < count ? gap : 0);
        }
        // Added after the last section too, so the content ends with the same space.
        y += 18;
    }
    m_contentHeight = y;
}

int DashboardMenuGrid::contentHeight() const
{
    ensureLayout();
    return m_contentHeight;
}

// Turns content coordinates into viewport ones. In a right-to-left viewport 900 wide, a tile 294
// wide at x 0 is shown at x 606.
QRect DashboardMenuGrid::shownRect(const Cell &cell) const
{
    const QRect rect = cell.rect.translated(0, -verticalOffset());
    return QStyle::visualRect(layoutDirection(), viewport()->rect(), rect);
}

// Answers for sections as well as tiles, in viewport coordinates. An index without a cell gives an
// empty rectangle, on which scrollTo does nothing.
QRect DashboardMenuGrid::visualRect(const QModelIndex &index) const
{
    ensureLayout();
    for (const Cell &cell : std::as_const(m_cells)) {
        if (cell.index == index)
            return shownRect(cell);
    }
    return {};
}

// Titles and gaps give an invalid index, so a press or hover there has no target.
QModelIndex DashboardMenuGrid::indexAt(const QPoint &point) const
{
    ensureLayout();
    for (const Cell &cell : std::as_const(m_cells)) {
        if (!cell.section && shownRect(cell).contains(point))
            return cell.index;
    }
    return {};
}

void DashboardMenuGrid::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    const QRect rect = visualRect(index);
    if (!rect.isValid())
        return;
    QScrollBar *bar = verticalScrollBar();
    // visualRect has the scroll offset taken off; adding it back gives content positions, the unit
    // of the scroll bar.
    const int top = rect.top() + verticalOffset();
    const int bottom = rect.bottom() + verticalOffset();
    const int height = viewport()->height();
    switch (hint) {
    case PositionAtTop:
        bar->setValue(top);
        break;
    case PositionAtBottom:
        // QRect::bottom() is the last row of pixels inside, hence the 1: a tile ending at 499 in a
        // viewport 300 high needs the value 200, which shows 200 to 499.
        bar->setValue(bottom - height + 1);
        break;
    case PositionAtCenter:
        bar->setValue(top - (height - rect.height()) / 2);
        break;
    case EnsureVisible:
        // Moves the bar only as far as needed; a tile already in full view leaves it alone.
        if (top < bar->value())
            bar->setValue(top);
        else if (bottom >= bar->value() + height)
            bar->setValue(bottom - height + 1);
        break;
    }
}

QList<QModelIndex> DashboardMenuGrid::tileIndexes() const
{
    ensureLayout();
    QList<QModelIndex> out;
    for (const Cell &cell : std::as_const(m_cells)) {
        if (!cell.section)
            out << cell.index;
    }
    return out;
}

QList<QModelIndex> DashboardMenuGrid::sectionIndexes() const
{
    ensureLayout();
    QList<QModelIndex> out;
    for (const Cell &cell : std::as_const(m_cells)) {
        if (cell.section)
            out << cell.index;
    }
    return out;
}

bool DashboardMenuGrid::tileUsable(const QModelIndex &index) const
{
    // A valid parent is what tells a tile from a section, which sits at the top level.
    return index.isValid() && index.parent().isValid() && index.flags().testFlag(Qt::ItemIsEnabled);
}

QList<QModelIndex> DashboardMenuGrid::usableTiles() const
{
    QList<QModelIndex> out;
    for (const QModelIndex &index : tileIndexes()) {
        if (tileUsable(index))
            out << index;
    }
    return out;
}

QModelIndex DashboardMenuGrid::verticalNeighbour(const QModelIndex &from, bool down) const
{
    ensureLayout();
    QRect origin;
    for (const Cell &cell : std::as_const(m_cells)) {
        if (cell.index == from)
            origin = cell.rect;
    }
    // No cell matched, as when there is no current tile.
    if (!origin.isValid())
        return {};
    // The nearest row above or below, then the tile closest to the same column.
    QModelIndex best;
    int bestRowDistance = 0;
    int bestColumnDistance = 0;
    for (const Cell &cell : std::as_const(m_cells)) {
        // Titles and disabled tiles are passed over, so a move can cross into another section or
        // skip a row without a usable tile.
        if (cell.section || !tileUsable(cell.index))
            continue;
        const int rowDistance = down ? cell.rect.top() - origin.top() : origin.top() - cell.rect.top();
        // Zero is the same row and a negative distance lies the wrong way.
        if (rowDistance <= 0)
            continue;
        const int columnDistance = qAbs(cell.rect.center().x() - origin.center().x());
        // Row distance decides first. Going down from the third column into a row of one tile
        // lands on that tile; on a full tie the earlier tile stays.
        if (!best.isValid() || rowDistance < bestRowDistance
            || (rowDistance == bestRowDistance && columnDistance < bestColumnDistance)) {
            best = cell.index;
            bestRowDistance = rowDistance;
            bestColumnDistance = columnDistance;
        }
    }
    return best;
}

// Chooses among usable tiles and changes nothing itself. Past either end MoveNext and MovePrevious
// give an invalid index, which lets focusNextPrevChild pass the focus on, while the other moves
// stay on the current tile.
QModelIndex DashboardMenuGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    const QList<QModelIndex> tiles = usableTiles();
    if (tiles.isEmpty())
        return {};
    const QModelIndex current = currentIndex();
    // Not found means no current tile, or one that can no longer be used; the move then enters the
    // grid at its first or last tile.
    const qsizetype at = tiles.indexOf(current);
    if (at < 0)
        return cursorAction == MovePrevious || cursorAction == MoveEnd ? tiles.last() : tiles.first();
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    switch (cursorAction) {
    case MoveNext:
        return at + 1 < tiles.size() ? tiles.at(at + 1) : QModelIndex();
    case MovePrevious:
        return at > 0 ? tiles.at(at - 1) : QModelIndex();
    case MoveRight:
    case MoveLeft: {
        // Left and right are meant as seen on screen. In a right-to-left layout the next tile lies
        // to the left, so MoveLeft gives false != true, which is forward. The step follows reading
        // order and runs on into the next row.
        const bool forward = (cursorAction == MoveRight) != rightToLeft;
        if (forward)
            return at + 1 < tiles.size() ? tiles.at(at + 1) : current;
        return at > 0 ? tiles.at(at - 1) : current;
    }
    case MoveDown:
    case MoveUp: {
        const QModelIndex next = verticalNeighbour(current, cursorAction == MoveDown);
        return next.isValid() ? next : current;
    }
    case MoveHome:
        return tiles.first();
    case MoveEnd:
        return tiles.last();
    case MovePageUp:
    case MovePageDown:
        return current;
    }
    return current;
}

int DashboardMenuGrid::horizontalOffset() const
{
    return 0;
}

int DashboardMenuGrid::verticalOffset() const
{
    return verticalScrollBar()->value();
}

bool DashboardMenuGrid::isIndexHidden(const QModelIndex &) const
{
    return false;
}

void DashboardMenuGrid::setSelection(const QRect &, QItemSelectionModel::SelectionFlags)
{
    // Tiles are tapped, never selected.
}

QRegion DashboardMenuGrid::visualRegionForSelection(const QItemSelection &) const
{
    return {};
}

void DashboardMenuGrid::paintEvent(QPaintEvent *event)
{
    ensureLayout();
    QPainter painter(viewport());
    QAbstractItemDelegate *delegate = itemDelegate();
    const QModelIndex current = currentIndex();
    for (const Cell &cell : std::as_const(m_cells)) {
        const QRect rect = shownRect(cell);
        if (!rect.intersects(event->rect()))
            continue;
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.rect = rect;
        option.direction = layoutDirection();
        // Sections are named separately because tileUsable is false for them and would draw each
        // title as disabled.
        option.state.setFlag(QStyle::State_Enabled, cell.section || tileUsable(cell.index));
        option.state.setFlag(QStyle::State_MouseOver, !cell.section && cell.index == m_hover);
        // The ring needs all of these: a press of the mouse clears m_keyboardFocus, and losing the
        // focus hides the ring though the current tile remains.
        option.state.setFlag(QStyle::State_HasFocus,
                             !cell.section && m_keyboardFocus && hasFocus() && cell.index == current);
        delegate->paint(&painter, option, cell.index);
    }
}

void DashboardMenuGrid::resizeEvent(QResizeEvent *event)
{
    // The new width reaches the cells through updateGeometries, whose call to contentHeight lays
    // them out again.
    QAbstractItemView::resizeEvent(event);
    updateGeometries();
}

void DashboardMenuGrid::updateGeometries()
{
    QScrollBar *bar = verticalScrollBar();
    const int height = viewport()->height();
    bar->setPageStep(height);
    // Content 1000 high in a viewport of 300 scrolls from 0 to 700; content that fits leaves a
    // range of 0.
    bar->setRange(0, qMax(0, contentHeight() - height));
    QAbstractItemView::updateGeometries();
}

void DashboardMenuGrid::goTo(const QModelIndex &index)
{
    // moveCursor gives an invalid index when no tile is usable, and there is no selection model
    // before a model is set.
    if (!index.isValid() || !selectionModel())
        return;
    m_keyboardFocus = true;
    // NoUpdate moves the current index without selecting; currentChanged does the scrolling and
    // repainting.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

void DashboardMenuGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QAbstractItemView::currentChanged(current, previous);
    if (current.isValid())
        scrollTo(current);
    viewport()->update();
}

void DashboardMenuGrid::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Without a usable tile these keys go on to the base class: the text test below turns away
        // spaces and unprintable characters.
        if (tileUsable(currentIndex())) {
            m_keyboardFocus = true;
            emit tileTapped(currentIndex());
            return;
        }
        break;
    // The navigation keys end here even when the tile stays the same, so the base class does not
    // act on them as well.
    case Qt::Key_Left:
        goTo(moveCursor(MoveLeft, event->modifiers()));
        return;
    case Qt::Key_Right:
        goTo(moveCursor(MoveRight, event->modifiers()));
        return;
    case Qt::Key_Up:
        goTo(moveCursor(MoveUp, event->modifiers()));
        return;
    case Qt::Key_Down:
        goTo(moveCursor(MoveDown, event->modifiers()));
        return;
    case Qt::Key_Home:
        goTo(moveCursor(MoveHome, event->modifiers()));
        return;
    case Qt::Key_End:
        goTo(moveCursor(MoveEnd, event->modifiers()));
        return;
    // Needs its own case, since its text is a control character that the printable test below
    // would refuse.
    case Qt::Key_Backspace:
        emit searchKeyTyped(event->key(), event->modifiers(), event->text());
        return;
    default:
        break;
    }
    const QString text = event->text();
    // Keys held with Ctrl, Alt or Meta are commands and go to the base class, not to the search.
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!command && !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace()) {
        emit searchKeyTyped(event->key(), event->modifiers(), text);
        return;
    }
    QAbstractItemView::keyPressEvent(event);
}

bool DashboardMenuGrid::focusNextPrevChild(bool next)
{
    // Tab walks the tiles and leaves the grid after the last one.
    if (hasFocus()) {
        // With no current tile yet, Tab starts at the first usable tile and Shift+Tab at the last.
        const QModelIndex target = moveCursor(next ? MoveNext : MovePrevious, Qt::NoModifier);
        if (target.isValid()) {
            goTo(target);
            return true;
        }
    }
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void DashboardMenuGrid::focusInEvent(QFocusEvent *event)
{
    QAbstractItemView::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    // Tabbing in starts at the end it comes from, whatever tile was current before.
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
        const QList<QModelIndex> tiles = usableTiles();
        if (!tiles.isEmpty())
            goTo(reason == Qt::TabFocusReason ? tiles.first() : tiles.last());
    } else if (reason != Qt::MouseFocusReason && !tileUsable(currentIndex())) {
        // Other ways in, such as a shortcut, keep a usable current tile and otherwise start at the
        // first. Focus by mouse is left out, so a click brings up no ring.
        goTo(moveCursor(MoveHome, Qt::NoModifier));
    }
    // Needed even when goTo keeps the same tile, because the ring depends on the focus too.
    viewport()->update();
}

void DashboardMenuGrid::focusOutEvent(QFocusEvent *event)
{
    QAbstractItemView::focusOutEvent(event);
    viewport()->update();
}

void DashboardMenuGrid::mousePressEvent(QMouseEvent *event)
{
    m_keyboardFocus = false;
    const QModelIndex index = indexAt(event->position().toPoint());
    // Kept as a persistent index, so it follows its row through model changes and turns invalid if
    // the row is removed before the release.
    m_pressed = event->button() == Qt::LeftButton && tileUsable(index) ? QPersistentModelIndex(index)
                                                                       : QPersistentModelIndex();
    QAbstractItemView::mousePressEvent(event);
}

void DashboardMenuGrid::mouseReleaseEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // The validity test matters when both press and release miss the tiles: the two invalid
    // indexes would compare equal.
    const bool tap = event->button() == Qt::LeftButton && m_pressed.isValid() && index == m_pressed;
    m_pressed = QPersistentModelIndex();
    QAbstractItemView::mouseReleaseEvent(event);
    // Asked again because the tile may have been disabled since the press. The signal comes last,
    // when the pressed tile is already cleared and the base class is done.
    if (tap && tileUsable(index))
        emit tileTapped(index);
}

void DashboardMenuGrid::mouseMoveEvent(QMouseEvent *event)
{
    setHover(indexAt(event->position().toPoint()));
    QAbstractItemView::mouseMoveEvent(event);
}

bool DashboardMenuGrid::viewportEvent(QEvent *event)
{
    // No move event follows once the pointer is outside, so the last tile would stay highlighted.
    if (event->type() == QEvent::Leave)
        setHover(QModelIndex());
    return QAbstractItemView::viewportEvent(event);
}

void DashboardMenuGrid::setHover(const QModelIndex &index)
{
    // A disabled tile counts as no hover, and gets neither highlight nor hand cursor.
    const QModelIndex shown = tileUsable(index) ? index : QModelIndex();
    if (shown == m_hover)
        return;
    // The old tile is repainted while m_hover still names it; the new one follows below, so only
    // two tiles are redrawn.
    if (m_hover.isValid())
        viewport()->update(visualRect(m_hover));
    m_hover = shown;
    viewport()->setCursor(shown.isValid() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (shown.isValid())
        viewport()->update(visualRect(shown));
}
