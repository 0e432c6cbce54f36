#pragma once

#include <QFrame>

#include <optional>

class QLabel;

// One labelled figure: blue when neutral, green when positive, red when not.
class TradeKpiChip : public QFrame
{
    Q_OBJECT
public:
    TradeKpiChip(const QString &label, const QString &value, std::optional<bool> positive,
                 QWidget *parent = nullptr);

    void setValue(const QString &value);

    QLabel *labelText() const { return m_label; }
    QLabel *valueText() const { return m_value; }
    // None when neutral.
    std::optional<bool> positive() const { return m_positive; }

private:
    std::optional<bool> m_positive;
    QLabel *m_label;
    QLabel *m_value;
};
