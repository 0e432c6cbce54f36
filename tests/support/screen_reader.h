#pragma once

// What a screen reader on Linux hears of a control, read the way the bridge
// and the reader read it: a drop-down's value is the name of its selected
// item, looked for among the box's children, then among its list's.

#include <QAccessible>
#include <QObject>
#include <QString>

namespace screen_reader {

inline QAccessibleInterface *selectedChild(QAccessibleInterface *parent)
{
    if (!parent)
        return nullptr;
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface *child = parent->child(i);
        if (child && child->state().selected)
            return child;
    }
    return nullptr;
}

// The name of the drop-down's selected item; empty when none is selected.
inline QString spokenValue(QObject *box)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box);
    if (!accessible)
        return {};
    QAccessibleInterface *selected = selectedChild(accessible);
    if (!selected && accessible->childCount() > 0)
        selected = selectedChild(accessible->child(0));
    return selected ? selected->text(QAccessible::Name) : QString();
}

inline QString spokenName(QObject *control)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

} // namespace screen_reader
