#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"

#include <QWidget>

class AppLocalizations;
class BuySellFormController;
class DebtorsNumberField;
class FlagController;
class TradeRebuildSlot;

// The currencies, amount, rate, sign and against amount of a trade.
class TradeRateFields : public QWidget
{
    Q_OBJECT
public:
    TradeRateFields(const AppLocalizations &loc, BuySellFormController *controller, QWidget *parent = nullptr);

    TradeRebuildSlot *currencySlot() const { return m_cry; }
    TradeRebuildSlot *againstSlot() const { return m_against; }
    DebtorsNumberField *amountField() const { return m_amount; }
    DebtorsNumberField *rateField() const { return m_rate; }
    TradeRebuildSlot *signSlot() const { return m_sign; }
    DebtorsNumberField *againstAmountField() const { return m_againstAmount; }

private:
    void render();

    const AppLocalizations &m_loc;
    BuySellFormController *m_controller;
    FlagController *m_lock;
    TradeRebuildSlot *m_cry;
    TradeRebuildSlot *m_against;
    DebtorsNumberField *m_amount;
    DebtorsNumberField *m_rate;
    TradeRebuildSlot *m_sign;
    DebtorsNumberField *m_againstAmount;
};

// A currency or account select over lookup items, by id. With allowClear it
// offers a clear row, reported as none.
QWidget *tradeLookupSelect(const QString &label, const QList<DebtorsLookupItem> &items, std::optional<qint64> value,
                           bool enabled, std::function<void(std::optional<qint64>)> onChosen, bool allowClear = false);
// What a select over these items shows, for deciding when to build it again.
QString tradeLookupKey(const QList<DebtorsLookupItem> &items, std::optional<qint64> value, bool enabled);
