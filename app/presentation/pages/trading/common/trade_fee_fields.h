#pragma once

#include <QWidget>

class AppLocalizations;
class BuySellFormController;
class DebtorsNumberField;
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
    DebtorsNumberField *commissionPercentField() const { return m_commissionPrcnt; }
    DebtorsNumberField *chargePercentField() const { return m_chargePrcnt; }
    DebtorsNumberField *chargeField() const { return m_charge; }

private:
    SystemAccordion *m_accordion;
    DebtorsNumberField *m_commissionPrcnt = nullptr;
    DebtorsNumberField *m_chargePrcnt = nullptr;
    DebtorsNumberField *m_charge;
};
