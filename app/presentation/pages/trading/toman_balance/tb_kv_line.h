#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

// One label-value row of a summary card; the value reads left to right.
class TbKvLine : public QWidget
{
    Q_OBJECT
public:
    explicit TbKvLine(bool bold = false, QWidget *parent = nullptr);

    void set(const QString &label, const QString &value, const QColor &color);
    QLabel *labelView() const { return m_label; }
    QLabel *valueView() const { return m_value; }

private:
    bool m_bold;
    QLabel *m_label;
    QLabel *m_value;
};
