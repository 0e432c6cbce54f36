#pragma once

#include <QIcon>
#include <QWidget>

#include <functional>

class PermissionGate;
class QAbstractButton;
class QToolButton;

struct ActionChipOptions
{
    // A permission resource key and action; the gate needs both.
    QString resource;
    QString action;
    bool danger = false;
    bool success = false;
    // A square icon tile without its text, for a row of a list; an action bar
    // shows it with its text all the same.
    bool compact = false;
};

// One action of a page's action bar: a toolbar button with its icon and its
// whole text, or a compact square icon tile. Red for danger, else green for
// success, else blue. With both a resource and an action it stands behind a
// permission gate. The button takes the keyboard focus; Enter and Space press it.
class ActionChip : public QWidget
{
    Q_OBJECT
public:
    using Options = ActionChipOptions;

    ActionChip(const QString &label, const QIcon &icon, std::function<void()> onTap,
                      Options options = {}, QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    QString label() const { return m_label; }
    // The pressable part; behind the gate when there is one.
    QAbstractButton *button() const;
    PermissionGate *gate() const { return m_gate; }

    bool isCompact() const { return m_compact; }
    // Compact: the icon tile alone; else the icon beside the whole text.
    void setCompact(bool compact);

private:
    QColor m_color;
    QColor m_textColor;
    QString m_label;
    QToolButton *m_button;
    PermissionGate *m_gate = nullptr;
    bool m_compact = false;
};
