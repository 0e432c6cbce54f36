#pragma once

// The order a clerk reads a form in, computed from where its controls sit:
// rows top to bottom, a row from the start side (left to right, right to left
// in a right-to-left page). The sections of a two-column form each read as a
// whole: the top section of the start column, the top one of the end column,
// then the next of each, so the order is the same in one column and in two.
// A Tab walk of the form is compared with it.

#include "keyboard_driver.h"
#include "presentation/widgets/page/ops_form_columns.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QRect>
#include <QWidget>

#include <algorithm>

namespace keyboard_test {

// True when Tab can land on w: Qt's own test, over what is on the screen.
inline bool isTabStop(const QWidget *w)
{
    return (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isEnabled() && w->isVisible();
}

// The widget's place in root, as if no scroll area under root were scrolled.
inline QRect unscrolledRect(QWidget *w, QWidget *root)
{
    QPoint at = w->mapTo(root, QPoint(0, 0));
    for (QWidget *up = w; up && up != root; up = up->parentWidget()) {
        QWidget *viewport = up->parentWidget();
        auto *scroll = viewport ? qobject_cast<QAbstractScrollArea *>(viewport->parentWidget()) : nullptr;
        if (scroll && scroll->viewport() == viewport)
            at -= up->pos();
    }
    return QRect(at, w->size());
}

// How one describes a widget in a failure message.
inline QString describe(const QWidget *w)
{
    if (!w)
        return QStringLiteral("(none)");
    QString name = w->objectName();
    for (const QWidget *up = w->parentWidget(); name.isEmpty() && up; up = up->parentWidget())
        name = up->objectName().isEmpty() ? QString() : up->objectName() + QStringLiteral("/");
    return QStringLiteral("%1:%2[%3]").arg(QString::fromLatin1(w->metaObject()->className()), name,
                                          w->accessibleName());
}

inline QStringList describeAll(const QList<QWidget *> &widgets)
{
    QStringList out;
    for (const QWidget *w : widgets)
        out << describe(w);
    return out;
}

namespace detail {

struct ReadingUnit
{
    QRect rect;
    QList<QWidget *> stops;
};

// Rows from the top; a unit whose middle lies within the first unit of the
// row reads in that row; a row from its start side.
inline QList<QWidget *> readUnits(QList<ReadingUnit> units, bool rightToLeft)
{
    std::stable_sort(units.begin(), units.end(),
                     [](const ReadingUnit &a, const ReadingUnit &b) { return a.rect.top() < b.rect.top(); });
    QList<QWidget *> out;
    for (qsizetype first = 0; first < units.size();) {
        const QRect head = units.at(first).rect;
        qsizetype end = first + 1;
        while (end < units.size() && units.at(end).rect.center().y() <= head.bottom())
            ++end;
        QList<ReadingUnit> row = units.mid(first, end - first);
        std::stable_sort(row.begin(), row.end(), [rightToLeft](const ReadingUnit &a, const ReadingUnit &b) {
            return rightToLeft ? a.rect.right() > b.rect.right() : a.rect.left() < b.rect.left();
        });
        for (const ReadingUnit &unit : row)
            out << unit.stops;
        first = end;
    }
    return out;
}

// The sections of two columns: the first of each column from the start
// side, then the second of each, and so on.
inline QList<QWidget *> readSections(QList<ReadingUnit> sections, bool rightToLeft)
{
    QMap<int, QList<ReadingUnit>> columns; // left edge -> its sections
    for (const ReadingUnit &section : sections)
        columns[section.rect.left()] << section;
    QList<QList<ReadingUnit>> fromStart = columns.values();
    if (rightToLeft)
        std::reverse(fromStart.begin(), fromStart.end());
    for (QList<ReadingUnit> &column : fromStart) {
        std::stable_sort(column.begin(), column.end(),
                         [](const ReadingUnit &a, const ReadingUnit &b) { return a.rect.top() < b.rect.top(); });
    }
    QList<QWidget *> out;
    for (qsizetype rank = 0;; ++rank) {
        bool any = false;
        for (const QList<ReadingUnit> &column : fromStart) {
            if (rank < column.size()) {
                out << column.at(rank).stops;
                any = true;
            }
        }
        if (!any)
            return out;
    }
}

// The stops under w: each part of w (its child widgets) reads as a whole,
// the parts in reading order.
inline QList<QWidget *> readWidget(QWidget *w, QWidget *root, bool rightToLeft)
{
    QList<QWidget *> out;
    if (w != root && isTabStop(w))
        out << w;
    QList<ReadingUnit> parts;
    for (QObject *child : w->children()) {
        auto *part = qobject_cast<QWidget *>(child);
        if (!part || part->isWindow() || !part->isVisible())
            continue;
        if (QList<QWidget *> stops = readWidget(part, root, rightToLeft); !stops.isEmpty())
            parts << ReadingUnit{unscrolledRect(part, root), stops};
    }
    out << (qobject_cast<OpsFormColumns *>(w) ? readSections(parts, rightToLeft) : readUnits(parts, rightToLeft));
    return out;
}

} // namespace detail

// The visible Tab stops under root in the order a clerk reads them.
inline QList<QWidget *> readingOrder(QWidget *root)
{
    return detail::readWidget(root, root, root->layoutDirection() == Qt::RightToLeft);
}

// The Tab stops under root, Tab by Tab from the focus on, until the focus is
// back where it started (other stops of the window are passed over). Empty
// when the focus is not under root or never comes back.
inline QList<QWidget *> tabRing(QWidget *root, int limit = 400)
{
    QWidget *start = focused();
    if (!start || !root->isAncestorOf(start))
        return {};
    QList<QWidget *> ring{start};
    for (int i = 0; i < limit; ++i) {
        press(Qt::Key_Tab);
        QWidget *now = focused();
        if (now == start)
            return ring;
        if (now && root->isAncestorOf(now))
            ring << now;
    }
    return {};
}

// The reading order turned to begin at start, as a ring of Tab does.
inline QList<QWidget *> fromStop(const QList<QWidget *> &order, QWidget *start)
{
    const qsizetype at = order.indexOf(start);
    if (at < 0)
        return order;
    return order.mid(at) + order.mid(0, at);
}

} // namespace keyboard_test
