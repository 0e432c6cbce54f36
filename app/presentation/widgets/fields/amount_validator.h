#pragma once

#include <QValidator>

// What an amount box lets be typed: a number as readTypedNumber reads it, in
// Latin, Persian or Arabic-Indic digits with their separators, and the steps
// on the way to one ("12,", "3."). A minus only where the field takes one.
class AmountValidator : public QValidator
{
    Q_OBJECT
public:
    explicit AmountValidator(QObject *parent = nullptr, bool allowMinus = false);

    bool allowsMinus() const { return m_allowMinus; }
    State validate(QString &input, int &pos) const override;

private:
    bool m_allowMinus;
};
