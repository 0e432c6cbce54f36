#pragma once

#include <QFrame>

class QLabel;

// "Net amount" and the voucher's net sum in the currency's label, recomputed
// whenever the form hands it new texts.
class CcNetAmountBanner : public QFrame
{
    Q_OBJECT
public:
    CcNetAmountBanner(const QString &amount, const QString &expense, const QString &revenue, bool receive,
                      const QString &currencyLabel, QWidget *parent = nullptr);

    void update(const QString &amount, const QString &expense, const QString &revenue, bool receive,
                const QString &currencyLabel);

    // The value as shown: the grouped sum, a blank and the currency label.
    static QString valueText(const QString &amount, const QString &expense, const QString &revenue, bool receive,
                             const QString &currencyLabel);

    QLabel *valueLabel() const { return m_value; }

private:
    QLabel *m_title;
    QLabel *m_value;
};
