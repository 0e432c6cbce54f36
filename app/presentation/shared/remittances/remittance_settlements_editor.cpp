/*
 * Edits a private copy of a settlement detail: it loads the lists to choose from, adds and removes
 * lines, and turns stored lines into display text. The shared line form holds what is being
 * entered, while the working copy holds the finished lines. Loads are coroutines, so each checks
 * after waiting that the editor still exists before it touches a member. Currency changes and
 * remittance searches also drop answers overtaken by a newer request. The editor's changed signal
 * reports lists and lines, and form->notify() is called too when fields must follow.
 */
#include "presentation/shared/remittances/remittance_settlements_editor.h"

#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/banks/banks_shared.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/remittances/remittance_chrome.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/shared/trades/trades_shared.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/utils.h"

#include <QPointer>
#include <QStringList>

namespace {
// Empty parts are skipped before joining, so no separator is left hanging.
QString joinPresent(std::initializer_list<QString> parts)
{
    QStringList present;
    for (const QString &part : parts) {
        if (!part.isEmpty())
            present << part;
    }
    return present.join(itemSeparator());
}

// Gives a dash when there is no readable id, and the bare id when the list has no such item, as
// happens before the list has loaded.
QString labelOf(const QList<LookupItem> &items, const QVariant &idValue)
{
    const std::optional<qint64> id = systemInt(idValue);
    if (!id)
        return QStringLiteral("—");
    if (const auto item = RemittScope::findLookup(items, id))
        return item->label;
    return QString::number(*id);
}
} // namespace

// The constructor's parameter hides the member of the same name and is moved from, so everything
// after that reads this->params. The params member must be declared before tabKinds and form,
// since members are initialized in declaration order.
RemittSettlementEditor::RemittSettlementEditor(const RemittSettlementDetail &source, Params params,
                                               QObject *parent)
    : QObject(parent)
    , params(std::move(params))
    , tabKinds(remittSettleTabsFor(this->params.payMode))
    , form(new RemittLineForm(this->params.payMode, this))
{
    working.assignFrom(source);
    // The default currency wins, then the first in the list; with neither, the form's currency is
    // left as it was made.
    if (this->params.defaultCurrencyId)
        form->currency = this->params.defaultCurrencyId;
    else if (!this->params.currencies.isEmpty())
        form->currency = this->params.currencies.first().id;
}

QCoro::Task<void> RemittSettlementEditor::bootstrap()
{
    QPointer<RemittSettlementEditor> self(this);
    loading = true;
    emit changed();
    // Copied before the first wait, because both values are used between waits, where the editor
    // may already be gone.
    const std::optional<qint64> cry = form->currency;
    const bool payMode = params.payMode;
    // All three tasks are created before the first one is awaited, so the loads can overlap
    // instead of queueing.
    auto cashesTask = RemittScope::loadCashes();
    auto banksTask = RemittScope::loadBanks(cry);
    auto localTask = BanksScope::loadLocalBanks();
    QList<LookupItem> loadedCashes = co_await std::move(cashesTask);
    QList<LookupItem> loadedBanks = co_await std::move(banksTask);
    QList<LookupItem> loadedLocal = co_await std::move(localTask);
    QList<QVariantMap> loadedRemitts;
    if (!payMode) {
        auto remittsTask = RemittScope::searchOpenRemittReceives(cry);
        loadedRemitts = co_await std::move(remittsTask);
    }
    // Results stay in locals until this check, so a destroyed editor is never written to and the
    // lists change together.
    if (!self)
        co_return;
    cashes = loadedCashes;
    banks = loadedBanks;
    localBanks = loadedLocal;
    openRemitts = loadedRemitts;
    loading = false;
    emit changed();
    form->notify();
}

const RemittSettlementDetail::Lines &RemittSettlementEditor::linesOf(RemittSettleTab tab)
{
    return RemittLineForm::linesOf(working, tab, params.payMode);
}

bool RemittSettlementEditor::addLine(RemittSettleTab tab)
{
    // Unreadable text is refused, never taken as 0.
    if (const std::optional<QString> unreadable = form->unreadableNumber(tab)) {
        Utils::showSnackBar(*unreadable, SnackBarType::error);
        return false;
    }
    // A refused line leaves the working copy's listeners unnotified; no message is shown from
    // here.
    if (!form->addLine(tab, working, tradeNowApiTime()))
        return false;
    emit changed();
    return true;
}

void RemittSettlementEditor::removeAt(RemittSettleTab tab, int index)
{
    RemittSettlementDetail::Lines &lines = RemittLineForm::linesOf(working, tab, params.payMode);
    // An index outside the list, such as -1 or the list's size, is ignored without a signal.
    if (index < 0 || index >= lines.size())
        return;
    lines.removeAt(index);
    emit changed();
}

QCoro::Task<void> RemittSettlementEditor::changeCurrency(std::optional<qint64> cry, RemittSettleTab tab)
{
    QPointer<RemittSettlementEditor> self(this);
    // Set and announced before the wait, so the fields show the new currency while its banks are
    // still loading.
    form->currency = cry;
    form->notify();
    const auto ticket = m_banksAnswer.next();
    auto banksTask = RemittScope::loadBanks(cry);
    QList<LookupItem> loaded = co_await std::move(banksTask);
    // If currency A and then B is chosen and A's banks arrive last, A's ticket is no longer the
    // latest and its list is dropped.
    if (!self || !m_banksAnswer.isLatest(ticket))
        co_return;
    banks = loaded;
    // An account of the former currency must not stay chosen when the new list lacks it, or it
    // could end up on a line in the wrong currency.
    if (form->bankAccount && !RemittScope::findLookup(banks, form->bankAccount))
        form->bankAccount.reset();
    emit changed();
    form->notify();
    if (tab == RemittSettleTab::remittance) {
        auto reload = reloadOpenRemitts();
        co_await std::move(reload);
    }
}

QCoro::Task<void> RemittSettlementEditor::reloadOpenRemitts()
{
    QPointer<RemittSettlementEditor> self(this);
    const std::optional<qint64> id = systemInt(QVariant(form->remitNumber->text().trimmed()));
    const std::optional<qint64> cry = form->currency;
    const auto ticket = m_remittsAnswer.next();
    auto searchTask = RemittScope::searchOpenRemittReceives(cry, id);
    QList<QVariantMap> rows = co_await std::move(searchTask);
    if (!self || !m_remittsAnswer.isLatest(ticket))
        co_return;
    openRemitts = rows;
    // The chosen row belonged to the former results, so it is cleared before the notification
    // redraws the cards.
    form->selectedRemitt.reset();
    emit changed();
    form->notify();
}

QCoro::Task<void> RemittSettlementEditor::pickChequeBook()
{
    QPointer<RemittSettlementEditor> self(this);
    auto pickTask = RemittChrome::pickChequeBook(AppLocalizations::of());
    const std::optional<QVariantMap> row = co_await std::move(pickTask);
    // Closing the picker without a choice keeps the cheque book chosen earlier.
    if (!self || !row)
        co_return;
    form->chequeBook = systemInt(row->value(QStringLiteral("id")));
    form->chequeBookLabel =
        systemPick(*row, {QStringLiteral("name"), QStringLiteral("chequeBookName"), QStringLiteral("id")});
    form->notify();
}

QString RemittSettlementEditor::lineTitle(const QVariantMap &line) const
{
    const QVariant amount = systemNum(line.value(QStringLiteral("amount")));
    const std::optional<double> value = amount.isValid() ? std::optional<double>(amount.toDouble()) : std::nullopt;
    const qint64 cry = systemInt(line.value(QStringLiteral("cry"))).value_or(0);
    return moneyText(value) + QLatin1Char(' ') + RemittScope::currencySymbol(params.currencies, cry);
}

QString RemittSettlementEditor::lineSubtitle(RemittSettleTab tab, const QVariantMap &line) const
{
    auto text = [&line](const char *key) { return systemStr(line.value(QLatin1String(key))); };
    switch (tab) {
    case RemittSettleTab::cash: return labelOf(cashes, line.value(QStringLiteral("cashAId")));
    case RemittSettleTab::bank: return labelOf(banks, line.value(QStringLiteral("bankAId")));
    case RemittSettleTab::transfer: return labelOf(params.accounts, line.value(QStringLiteral("partyAId")));
    case RemittSettleTab::payTransfer:
        // The presence of the key decides, not its value: a line with an unreadable creditAId
        // shows a dash and does not fall back to partyAId.
        return labelOf(params.accounts, line.contains(QStringLiteral("creditAId"))
                                            ? line.value(QStringLiteral("creditAId"))
                                            : line.value(QStringLiteral("partyAId")));
    case RemittSettleTab::cheque:
        return params.payMode ? joinPresent({text("chequeNumber"), text("dearer")}) : text("chequeNumber");
    case RemittSettleTab::remittance: {
        const std::optional<qint64> id = systemInt(line.contains(QStringLiteral("id"))
                                                       ? line.value(QStringLiteral("id"))
                                                       : line.value(QStringLiteral("remitReceiveId")));
        return QStringLiteral("#") + (id ? QString::number(*id) : QStringLiteral("—"));
    }
    case RemittSettleTab::payRequest: return joinPresent({text("beneficiary"), text("bankName")});
    }
    return {};
}
