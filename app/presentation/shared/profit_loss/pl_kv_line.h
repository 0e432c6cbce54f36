#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

class QLabel;

// A label and its value on one row of a record card; the value reads left
// to right, in the given colour or the dark text colour.
class PlKvLine : public QWidget
{
    Q_OBJECT
public:
    PlKvLine(const QString &label, const QString &value, std::optional<QColor> color = std::nullopt,
             QWidget *parent = nullptr);

    QLabel *labelView() const { return m_label; }
    QLabel *valueView() const { return m_value; }

private:
    QLabel *m_label;
    QLabel *m_value;
};
