#pragma once

#include "presentation/widgets/fields/ops_choice_bar.h"

// Multiply (0) or divide (1) an amount by a rate.
class OpsRateSignBar : public OpsChoiceBar
{
    Q_OBJECT
public:
    OpsRateSignBar(int value, std::function<void(int)> onChanged, QWidget *parent = nullptr);
};
