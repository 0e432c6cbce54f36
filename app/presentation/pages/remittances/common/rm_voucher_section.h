#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class LookupSelect;
class QLabel;
class SystemDropdown;
class SystemTextField;
class TextController;

// What a remittance form hands its voucher section at every render.
struct RmVoucherSectionParams
{
    TextController *againstBaseRate = nullptr;
    std::optional<qint64> againstCry;
    TextController *amount = nullptr;
    TextController *charge = nullptr;
    TextController *commission = nullptr;
    double total = 0.0;
    std::optional<qint64> cry;
    QList<LookupItem> currencies;
    std::function<void(std::optional<qint64>)> onAgainstCurrencyChanged;
    std::function<void(std::optional<qint64>)> onCurrencyChanged;
    std::function<void(int)> onSignChanged;
    TextController *rate = nullptr;
    int sign = 0;
    // Empty: "Against base rate".
    QString againstBaseLabel;
};

// The money block of a remittance voucher: amount, currency, sign, rate,
// against currency, against base rate, charge, commission and the total.
class RmVoucherSection : public QWidget
{
    Q_OBJECT
public:
    using Params = RmVoucherSectionParams;

    explicit RmVoucherSection(Params params, QWidget *parent = nullptr);

    void setParams(Params params);

    SystemTextField *amountField() const { return m_amount; }
    SystemTextField *rateField() const { return m_rate; }
    SystemTextField *againstBaseField() const { return m_againstBase; }
    SystemTextField *chargeField() const { return m_charge; }
    SystemTextField *commissionField() const { return m_commission; }
    LookupSelect *currencySelect() const { return m_currency; }
    SystemDropdown *signDropdown() const { return m_sign; }
    LookupSelect *againstCurrencySelect() const { return m_againstCurrency; }
    QLabel *totalLine() const { return m_total; }

private:
    void render();

    Params m_params;
    SystemTextField *m_amount;
    LookupSelect *m_currency;
    SystemDropdown *m_sign;
    SystemTextField *m_rate;
    LookupSelect *m_againstCurrency;
    SystemTextField *m_againstBase;
    SystemTextField *m_charge;
    SystemTextField *m_commission;
    QLabel *m_total;
};

// A lookup select of the remittance forms: empty when the id is not listed.
LookupSelect *rmLookupSelect(const QString &label, std::optional<qint64> id, const QList<LookupItem> &items,
                             std::function<void(std::optional<qint64>)> onChanged, bool allowClear = false);
