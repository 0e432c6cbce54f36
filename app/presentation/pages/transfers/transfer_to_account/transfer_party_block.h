#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"

#include <QWidget>

#include <functional>
#include <optional>

class AppLocalizations;
class BanksAccountBalanceRail;
class CcAccountTools;
class FlagController;
class LookupSelect;
class TfLockButton;

// One party of a transfer: its account select (with the side's lock when it
// has one), the account menu and the account's balances, which the form
// places in its side panel.
class TransferPartyBlock : public QWidget
{
    Q_OBJECT
public:
    using OnChosen = std::function<void(std::optional<qint64>)>;

    // lock and tools may be left out: a party the form fills itself has neither.
    TransferPartyBlock(const AppLocalizations &loc, FlagController *lock, bool tools, OnChosen onChosen,
                       QWidget *parent = nullptr);

    // The caption (without the " *"), the accounts offered, the one chosen and
    // whether it may be changed.
    void setState(const QString &label, const QList<LookupItem> &accounts, std::optional<qint64> aid,
                  bool enabled);

    LookupSelect *select() const { return m_select; }
    CcAccountTools *tools() const { return m_tools; }
    // Null without a lock.
    TfLockButton *lockButton() const { return m_lock; }
    BanksAccountBalanceRail *rail() const { return m_rail; }

private:
    LookupSelect *m_select;
    CcAccountTools *m_tools = nullptr;
    TfLockButton *m_lock = nullptr;
    BanksAccountBalanceRail *m_rail;
    QString m_label;
};
