#pragma once

#include <QFrame>
#include <QList>

// The white card that groups the filter fields of a list, stacked at full width.
class DebtorsFilterCard : public QFrame
{
    Q_OBJECT
public:
    explicit DebtorsFilterCard(const QList<QWidget *> &children, QWidget *parent = nullptr);
};
