#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/pages/trading/common/trade_kpi_chip.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AppLocalizations;
class AmountField;
class SystemAccordion;
class LookupSelect;
class TextController;
class TradeAccountTools;

// One intermediary of a double trade, folded away at first: its account with
// the account menu, its rate, and what it prices the amount at and earns.
class CommissionReceiver : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        int number = 1;
        TextController *rateController = nullptr;
        // Chosen or cleared.
        std::function<void(std::optional<qint64>)> onAccountChosen;
        std::function<void()> onRecompute;
        std::function<void()> onReloadAccounts;
    };

    CommissionReceiver(const AppLocalizations &loc, Params params, QWidget *parent = nullptr);

    // Draws what changed of the account, the figures and the account list.
    void setState(std::optional<qint64> aid, double total, double margin, const QList<LookupItem> &accounts);

    SystemAccordion *accordion() const { return m_accordion; }
    LookupSelect *accountSelect() const { return m_account; }
    AmountField *rateField() const { return m_rate; }
    TradeKpiChip *totalChip() const;
    TradeKpiChip *marginChip() const;

private:
    const AppLocalizations &m_loc;
    Params m_params;
    SystemAccordion *m_accordion;
    LookupSelect *m_account;
    TradeAccountTools *m_tools;
    QString m_toolsKey;
    AmountField *m_rate;
    TradeKpiChip *m_totalChip;
    TradeKpiChip *m_marginChip;
};
