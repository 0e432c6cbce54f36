#pragma once

#include "presentation/widgets/sheets/bottom_sheet.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class PermissionGate;
class QLabel;
class QPushButton;
class QVBoxLayout;

// One entry of a register row's details: a label and its value, a heading or
// a divider.
struct RegisterDetailLine
{
    enum class Kind { line, heading, divider };

    RegisterDetailLine(Kind kind, QString label, QString value = {}, bool leftToRight = false,
                    std::optional<QColor> color = std::nullopt)
        : kind(kind)
        , label(std::move(label))
        , value(std::move(value))
        , leftToRight(leftToRight)
        , color(std::move(color))
    {
    }

    Kind kind = Kind::line;
    QString label;
    QString value;
    bool leftToRight = false;
    std::optional<QColor> color = std::nullopt;

    static RegisterDetailLine heading(const QString &text) { return {Kind::heading, text, {}}; }
    static RegisterDetailLine divider() { return {Kind::divider, {}, {}}; }
};

// The details of one register row in a bottom sheet: a bold title and a
// muted subtitle, the label-value lines (a blank or "—" value is left out),
// blocks the page adds under them, and at the foot the gated button that
// opens the row's voucher.
class RegisterDetailsSheet : public BottomSheet
{
    Q_OBJECT
public:
    RegisterDetailsSheet(const QString &title, const QString &subtitle, const QList<RegisterDetailLine> &lines,
                              double heightFactor, QWidget *parent = nullptr);

    // A block under the lines (a balance card, a seller box).
    void addBlock(QWidget *block);
    // The foot button behind the resource's gate; it closes the sheet, then runs onTap.
    void setViewButton(const QString &label, const QString &resource, const QString &action,
                       std::function<void()> onTap);

    QLabel *titleLabel() const { return m_title; }
    // The lines shown, as "label: value"; headings as their text.
    QStringList shownLines() const;
    QString valueOf(const QString &label) const;
    // Null until setViewButton; the gate hides it (level 2) or dims it (1).
    PermissionGate *viewGate() const { return m_gate; }
    QPushButton *viewButton() const { return m_viewButton; }

    static bool isBlank(const QString &value);

private:
    QLabel *m_title;
    QVBoxLayout *m_lines;
    QVBoxLayout *m_foot;
    PermissionGate *m_gate = nullptr;
    QPushButton *m_viewButton = nullptr;
    QList<QPair<QString, QString>> m_shown;
};
