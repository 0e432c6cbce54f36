#pragma once

#include <QList>
#include <QPair>
#include <QVariant>
#include <QWidget>

#include <functional>

class QPushButton;

// One choice among a few, as chips that wrap onto further lines.
class OpsChoiceBar : public QWidget
{
    Q_OBJECT
public:
    using Option = QPair<QString, QVariant>;
    OpsChoiceBar(const QList<Option> &options, const QVariant &selected,
                 std::function<void(const QVariant &)> onChanged, bool enabled = true,
                 QWidget *parent = nullptr);

    QList<QPushButton *> chips() const { return m_chips; }
    // The index of the selected chip; -1 when the value matches no option.
    int selectedIndex() const;
    // The chip shown selected (the callback is not called).
    void setSelected(const QVariant &selected);

private:
    QList<QPushButton *> m_chips;
    QList<QVariant> m_values;
    int m_selected = -1;
};
