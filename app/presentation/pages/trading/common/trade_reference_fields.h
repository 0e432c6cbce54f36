#pragma once

#include <QWidget>

class AppLocalizations;
class BuySellFormController;
class DebtorsNumberField;
class QPushButton;
class SystemAccordion;

// The trade's value in the base currency: the against currency's base rate
// (from the default rates on request), the total and the rates to it.
class TradeReferenceFields : public QWidget
{
    Q_OBJECT
public:
    TradeReferenceFields(const AppLocalizations &loc, BuySellFormController *controller, QWidget *parent = nullptr);

    SystemAccordion *accordion() const { return m_accordion; }
    QPushButton *defaultRatesButton() const { return m_rates; }
    DebtorsNumberField *baseRateField() const { return m_base; }
    DebtorsNumberField *totalField() const { return m_total; }

private:
    void render();

    BuySellFormController *m_controller;
    SystemAccordion *m_accordion;
    QPushButton *m_rates;
    DebtorsNumberField *m_base;
    DebtorsNumberField *m_total;
};
