#pragma once

#include <QPointer>
#include <QWidget>

class AmountField;
class LookupSelect;
class OpsChoiceBar;
class PartnerCommissionController;
class QPushButton;
class SystemTextField;

// The form that adds a line: its kind (payment or receipt), amount, currency
// and note, with Add line and Clear.
class CommissionLineForm : public QWidget
{
    Q_OBJECT
public:
    explicit CommissionLineForm(PartnerCommissionController *controller, QWidget *parent = nullptr);

    void render();

    OpsChoiceBar *typeBar() const { return m_type; }
    AmountField *amountField() const { return m_amount; }
    LookupSelect *currencySelect() const { return m_currency; }
    SystemTextField *remarkField() const { return m_remark; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *clearButton() const { return m_clear; }

private:
    QPointer<PartnerCommissionController> m_controller;
    OpsChoiceBar *m_type;
    AmountField *m_amount;
    LookupSelect *m_currency;
    SystemTextField *m_remark;
    QPushButton *m_add;
    QPushButton *m_clear;
};
