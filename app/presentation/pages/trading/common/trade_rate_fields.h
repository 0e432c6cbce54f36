#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"

#include <QWidget>

class AppLocalizations;
class BuySellFormController;
class DebtorsNumberField;
class FlagController;
class LookupSelect;
class OpsRateSignBar;

// The currencies, amount, rate, sign and against amount of a trade.
class TradeRateFields : public QWidget
{
    Q_OBJECT
public:
    TradeRateFields(const AppLocalizations &loc, BuySellFormController *controller, QWidget *parent = nullptr);

    LookupSelect *currencySelect() const { return m_cry; }
    LookupSelect *againstSelect() const { return m_against; }
    DebtorsNumberField *amountField() const { return m_amount; }
    DebtorsNumberField *rateField() const { return m_rate; }
    OpsRateSignBar *signBar() const { return m_sign; }
    DebtorsNumberField *againstAmountField() const { return m_againstAmount; }

private:
    void render();

    const AppLocalizations &m_loc;
    BuySellFormController *m_controller;
    FlagController *m_lock;
    LookupSelect *m_cry;
    LookupSelect *m_against;
    DebtorsNumberField *m_amount;
    DebtorsNumberField *m_rate;
    OpsRateSignBar *m_sign;
    DebtorsNumberField *m_againstAmount;
};

// A currency or account select over lookup items, by id. With allowClear it
// offers a clear row, reported as none.
LookupSelect *tradeLookupSelect(const QString &label, const QList<DebtorsLookupItem> &items, std::optional<qint64> value,
                           bool enabled, std::function<void(std::optional<qint64>)> onChosen, bool allowClear = false);
// What a select over these items shows, for deciding when to build a part again.
QString tradeLookupKey(const QList<DebtorsLookupItem> &items, std::optional<qint64> value, bool enabled);
// Hands a select its items, value and whether it may be changed.
void tradeShowLookup(LookupSelect *select, const QList<DebtorsLookupItem> &items, std::optional<qint64> value,
                     bool enabled);
