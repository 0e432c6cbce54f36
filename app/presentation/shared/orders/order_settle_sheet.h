#pragma once

#include "presentation/widgets/sheets/titled_sheet.h"

#include <QPointer>

class CustomButton;
class AmountField;
class LookupSelect;
class OpsChoiceBar;
class OrderSettleForm;
class QPushButton;
class RemittSettlementsSection;
class SystemDateField;
class SystemSwitchTile;
class SystemTextField;

// The sheet that settles one order: date, fees, an optional conversion, the
// identity, a note and the lines. Save posts through the form and closes
// with Accepted only when the server took it; a refusal keeps everything.
class OrderSettleSheet : public TitledSheet
{
    Q_OBJECT
public:
    OrderSettleSheet(OrderSettleForm *form, QWidget *parent = nullptr);

    OrderSettleForm *form() const { return m_form; }
    QPushButton *closeButton() const { return m_close; }
    SystemDateField *dateField() const { return m_date; }
    AmountField *commissionField() const { return m_commission; }
    AmountField *vatField() const { return m_vat; }
    SystemSwitchTile *convertSwitch() const { return m_convert; }
    QWidget *conversionBlock() const { return m_conversion; }
    LookupSelect *againstCurrencySelect() const { return m_againstCry; }
    AmountField *rateField() const { return m_rate; }
    OpsChoiceBar *signBar() const { return m_sign; }
    QPushButton *identityButton() const { return m_identity; }
    SystemTextField *noteField() const { return m_note; }
    RemittSettlementsSection *settlementSection() const { return m_section; }
    // None while the settlement is on its way.
    QPushButton *saveButton() const;
    QWidget *spinner() const { return m_spinner; }

private:
    QCoro::Task<void> pickIdentity();
    QCoro::Task<void> save();
    void render();

    QPointer<OrderSettleForm> m_form;
    QPushButton *m_close;
    SystemDateField *m_date;
    AmountField *m_commission;
    AmountField *m_vat;
    SystemSwitchTile *m_convert;
    QWidget *m_conversion;
    LookupSelect *m_againstCry;
    AmountField *m_rate;
    OpsChoiceBar *m_sign;
    QPushButton *m_identity;
    SystemTextField *m_note;
    RemittSettlementsSection *m_section;
    CustomButton *m_save;
    QWidget *m_spinner;
};
