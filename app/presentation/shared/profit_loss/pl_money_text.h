#pragma once

#include "presentation/widgets/plain_label.h"

#include <optional>

// One amount of a report: its size, or with "-" in front when signed;
// coloured as a profit (business) or as a balance. Reads left to right in
// every language.
class PlMoneyText : public PlainLabel
{
    Q_OBJECT
public:
    PlMoneyText(std::optional<double> value, bool signedText, bool business, QWidget *parent = nullptr);

    void setValue(std::optional<double> value);
    QColor color() const { return m_color; }

    static QString textOf(std::optional<double> value, bool signedText);
    static QColor colorOf(std::optional<double> value, bool business);

private:
    bool m_signed;
    bool m_business;
    QColor m_color;
};
