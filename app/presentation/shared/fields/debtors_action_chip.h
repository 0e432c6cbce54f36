#pragma once

#include <QIcon>
#include <QWidget>

#include <functional>

class PermissionGate;
class QAbstractButton;

struct DebtorsActionChipOptions
{
    // A permission resource key and action; the gate needs both.
    QString resource;
    QString action;
    bool danger = false;
    bool success = false;
    bool compact = false;
};

// One action of a page's bottom bar: an icon tile with its label below, or a
// compact square tile. Red for danger, else green for success, else blue.
// With both a resource and an action it stands behind a permission gate.
class DebtorsActionChip : public QWidget
{
    Q_OBJECT
public:
    using Options = DebtorsActionChipOptions;

    DebtorsActionChip(const QString &label, const QIcon &icon, std::function<void()> onTap,
                      Options options = {}, QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    // The pressable part; behind the gate when there is one.
    QAbstractButton *button() const { return m_button; }
    PermissionGate *gate() const { return m_gate; }

    // Up to two lines of the label within width; the second ends in an ellipsis.
    static QString elideToLines(const QString &text, const QFont &font, int width, int lines);

private:
    QColor m_color;
    QAbstractButton *m_button;
    PermissionGate *m_gate = nullptr;
};
