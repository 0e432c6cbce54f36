#pragma once

#include <QAbstractItemView>
#include <QList>
#include <QPersistentModelIndex>

// Shows a two-level menu model (sections over entries) as section titles, each
// over a grid of compact entries, in one scrolling list; the width decides the
// columns. Tab and the arrow keys walk the entries that can be used, in
// reading order; Space and Enter tap one. A printable key is reported as
// typed, for a search field to take.
class DashboardMenuGrid : public QAbstractItemView
{
    Q_OBJECT
public:
    explicit DashboardMenuGrid(QWidget *parent = nullptr);

    static constexpr int kGap = 8;
    static constexpr int kMaxColumns = 6;

    // The least width of a column: the grid shows as many as fit.
    void setMinimumColumnWidth(int width);
    int minimumColumnWidth() const { return m_minColumnWidth; }
    // The columns at the current width.
    int columnCount() const;

    void setModel(QAbstractItemModel *model) override;
    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint &point) const override;

    // The tile rows shown, in reading order.
    QList<QModelIndex> tileIndexes() const;
    // The section rows shown, in order.
    QList<QModelIndex> sectionIndexes() const;
    // The height the list takes at the current width.
    int contentHeight() const;

signals:
    // A usable tile was tapped (mouse release over the pressed tile, Space or Enter).
    void tileTapped(const QModelIndex &index);
    // A key that writes text (or Backspace) while the grid has the focus: it
    // belongs to a search field.
    void searchKeyTyped(int key, Qt::KeyboardModifiers modifiers, const QString &text);

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex &index) const override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    struct Cell
    {
        QModelIndex index;
        QRect rect; // left to right, in content coordinates
        bool section = false;
    };

    void invalidateLayout();
    void ensureLayout() const;
    QRect shownRect(const Cell &cell) const;
    bool tileUsable(const QModelIndex &index) const;
    QList<QModelIndex> usableTiles() const;
    QModelIndex verticalNeighbour(const QModelIndex &from, bool down) const;
    void setHover(const QModelIndex &index);
    void goTo(const QModelIndex &index);

    int m_minColumnWidth = 220;
    mutable int m_columns = 1;
    mutable QList<Cell> m_cells;
    mutable int m_contentHeight = 0;
    mutable int m_layoutWidth = -1;
    mutable bool m_dirty = true;
    QPersistentModelIndex m_pressed;
    QPersistentModelIndex m_hover;
    // The focus ring shows only while the keyboard is in use.
    bool m_keyboardFocus = false;
};
