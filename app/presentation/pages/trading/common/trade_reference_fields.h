#pragma once

#include <QWidget>

class AppLocalizations;
class BuySellFormController;
class AmountField;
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
    AmountField *baseRateField() const { return m_base; }
    AmountField *totalField() const { return m_total; }

private:
    void render();

    BuySellFormController *m_controller;
    SystemAccordion *m_accordion;
    QPushButton *m_rates;
    AmountField *m_base;
    AmountField *m_total;
};
