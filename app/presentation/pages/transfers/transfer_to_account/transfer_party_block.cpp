/*
 * Joins an account select with its optional lock, account tools and balance rail, so that one call
 * updates them together. A user's choice leaves through the onChosen callback, and this block
 * stores no account itself. The caller has to hand the new state back through setState(), which
 * feeds the select, the tools and the rail from the same list and id.
 */
#include "presentation/pages/transfers/transfer_to_account/transfer_party_block.h"

#include "presentation/shared/banks/banks_account_balance_rail.h"
#include "presentation/shared/cash_cheque/cc_account_tools.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/transfers/tf_lock_button.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TransferPartyBlock::TransferPartyBlock(const AppLocalizations &loc, FlagController *lock, bool tools, OnChosen onChosen,
                                       QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    m_select = new LookupSelect(QString(), std::move(onChosen));
    row->addWidget(m_select, 1);
    if (lock) {
        m_lock = new TfLockButton(loc, lock, this);
        row->addWidget(m_lock, 0, Qt::AlignBottom);
    }
    if (tools) {
        m_tools = new CcAccountTools(std::nullopt, std::nullopt, this);
        row->addWidget(m_tools, 0, Qt::AlignBottom);
    }
    // The rail is a child of this block but isn't in its layout; the form fetches it through
    // rail() and places it.
    column->addLayout(row);
    // The form shows it in its side panel, beside or below the form.
    m_rail = new BanksAccountBalanceRail({.title = std::nullopt, .showStatement = true, .collapsible = true,
                                          .initiallyExpanded = false},
                                         this);
    m_rail->hide();
}

// The account's name is looked up in the given list, so an id that isn't listed still reaches the
// tools, just without a name.
void TransferPartyBlock::setState(const QString &label, const QList<LookupItem> &accounts,
                                  std::optional<qint64> aid, bool enabled)
{
    // The label is set again only when it differs. m_label keeps the plain caption, so the
    // comparison has to come before the " *" is added.
    if (label != m_label) {
        m_label = label;
        m_select->setLabel(label + QStringLiteral(" *"));
    }
    SystemSearchSelectOptions options;
    options.enabled = enabled;
    m_select->setOptions(options);
    m_select->setLookup(accounts, aid);
    const std::optional<LookupItem> account = DebtorsScope::findLookup(accounts, aid);
    const std::optional<QString> name = account ? std::optional<QString>(account->label) : std::nullopt;
    if (m_tools)
        m_tools->setAccount(aid, name);
    // A missing id and an id of 0 or less both count as no account: the rail is hidden and its
    // account cleared.
    const bool chosen = aid.value_or(0) > 0;
    m_rail->setVisible(chosen);
    m_rail->setAccount(chosen ? aid : std::nullopt, name);
}
