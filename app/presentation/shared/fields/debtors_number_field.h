#pragma once

#include "presentation/widgets/fields/system_text_field.h"

#include <functional>

// An amount field: digits and points only, read left to right. The caller
// checks the number itself (several points get through).
class DebtorsNumberField : public SystemTextField
{
    Q_OBJECT
public:
    DebtorsNumberField(const QString &label, TextController *controller,
                       std::function<void(const QString &)> onChanged, bool enabled = true,
                       QWidget *parent = nullptr);

    // Also a leading minus: a percentage whose negative value is a discount.
    void acceptLeadingMinus();
};
