#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"

#include <QWidget>

class AppLocalizations;
class BuySellFormController;
class AmountField;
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
    AmountField *amountField() const { return m_amount; }
    AmountField *rateField() const { return m_rate; }
    OpsRateSignBar *signBar() const { return m_sign; }
    AmountField *againstAmountField() const { return m_againstAmount; }

private:
    void render();

    const AppLocalizations &m_loc;
    BuySellFormController *m_controller;
    FlagController *m_lock;
    LookupSelect *m_cry;
    LookupSelect *m_against;
    AmountField *m_amount;
    AmountField *m_rate;
    OpsRateSignBar *m_sign;
    AmountField *m_againstAmount;
};

// A currency or account select over lookup items, by id. With allowClear it
// offers a clear row, reported as none.
LookupSelect *tradeLookupSelect(const QString &label, const QList<LookupItem> &items, std::optional<qint64> value,
                           bool enabled, std::function<void(std::optional<qint64>)> onChosen, bool allowClear = false);
// What a select over these items shows, for deciding when to build a part again.
QString tradeLookupKey(const QList<LookupItem> &items, std::optional<qint64> value, bool enabled);
// Hands a select its items, value and whether it may be changed.
void tradeShowLookup(LookupSelect *select, const QList<LookupItem> &items, std::optional<qint64> value,
                     bool enabled);
