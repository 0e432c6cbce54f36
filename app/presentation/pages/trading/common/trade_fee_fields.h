#pragma once

#include <QWidget>

class AppLocalizations;
class BuySellFormController;
class AmountField;
class SystemAccordion;

// The commission and discount amounts, and (unless left out) the two
// percentages they are computed from.
class TradeFeeFields : public QWidget
{
    Q_OBJECT
public:
    TradeFeeFields(const AppLocalizations &loc, BuySellFormController *controller, bool withPercentages,
                   QWidget *parent = nullptr);

    SystemAccordion *accordion() const { return m_accordion; }
    AmountField *commissionPercentField() const { return m_commissionPrcnt; }
    AmountField *chargePercentField() const { return m_chargePrcnt; }
    AmountField *chargeField() const { return m_charge; }

private:
    SystemAccordion *m_accordion;
    AmountField *m_commissionPrcnt = nullptr;
    AmountField *m_chargePrcnt = nullptr;
    AmountField *m_charge;
};
