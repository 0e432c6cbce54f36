#pragma once

#include "presentation/widgets/fields/system_text_field.h"

#include <functional>

// An amount field: a number in Latin, Persian or Arabic-Indic digits with
// thousands separators (AmountValidator), read left to right; read it with
// readTypedNumber. The caller checks the number itself (required, above 0).
class AmountField : public SystemTextField
{
    Q_OBJECT
public:
    AmountField(const QString &label, TextController *controller,
                       std::function<void(const QString &)> onChanged, bool enabled = true,
                       QWidget *parent = nullptr);

    // Also a leading minus: a percentage whose negative value is a discount.
    void acceptLeadingMinus();
};
