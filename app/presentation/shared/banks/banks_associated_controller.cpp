/*
 * Runs a page that lists an account's banks, edits and deletes them, and closes with the one made
 * default. The selection, the tab, the account choices and the result are kept here, while the
 * rows, the form and the current account stay in m_banks, whose signals are passed on as
 * changed(). Saving, deleting and setting the default share one course: check the input, run a
 * write() on the banks' write path, and stop if the page is gone or the write failed. Only then is
 * the page's own state changed.
 */
#include "presentation/shared/banks/banks_associated_controller.h"

#include "core/async/busy_lease.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/banks/banks_shared.h"
#include "presentation/shared/customers/customer_banks_controller.h"
#include "presentation/shared/lookups/system_lookup_loader.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/utils.h"

#include <QPointer>

BanksAssociatedController::BanksAssociatedController(qint64 accountId, QString accountName, QObject *parent)
    : PageController(parent)
    , m_banks(new CustomerBanksController(accountId, this))
    , m_accountName(std::move(accountName))
{
    m_banks->setSavedOnly(true);
    connect(m_banks->writes(), &WritePath::changed, this, &BanksAssociatedController::changed);
    // A reload can remove the highlighted bank, so the selection is checked before listeners
    // redraw.
    connect(m_banks, &CustomerBanksController::shownChanged, this, [this] {
        dropMissingSelection();
        emit changed();
    });
    connect(m_banks, &CustomerBanksController::changed, this, &PageController::changed);
    connect(m_banks->model(), &ServerListModel::stateChanged, this, &PageController::changed);
}

void BanksAssociatedController::onInit()
{
    fireAndForget(bootstrap());
}

QCoro::Task<void> BanksAssociatedController::bootstrap()
{
    QPointer<BanksAssociatedController> self(this);
    m_loading = true;
    emit changed();
    // Both tasks are created before either is awaited. QCoro tasks start when called, so the two
    // requests overlap and the page waits for the slower one, not for their sum.
    QCoro::Task<void> accounts = loadAccounts();
    QCoro::Task<void> banks = refreshBanks();
    co_await std::move(accounts);
    co_await std::move(banks);
    if (!self)
        co_return;
    m_loading = false;
    emit changed();
}

QCoro::Task<void> BanksAssociatedController::loadAccounts()
{
    QPointer<BanksAssociatedController> self(this);
    const QString path = QStringLiteral("/ac-tables");
    QCoro::Task<QList<LookupItem>> loading = systemLoadLookups(path, &accountItem);
    QList<LookupItem> items = co_await std::move(loading);
    if (!self)
        co_return;
    m_accounts = std::move(items);
    // Emitted here as well as in bootstrap(), so the account choices can appear while the banks
    // are still loading.
    emit changed();
}

QCoro::Task<void> BanksAssociatedController::refreshBanks()
{
    co_await m_banks->load();
}

LookupItem BanksAssociatedController::accountItem(const QVariantMap &row)
{
    LookupItem item;
    // A row without a readable id gets 0, which save() refuses as an account.
    item.id = systemInt(row.value(QStringLiteral("id"))).value_or(0);
    // The first name that is not empty wins: an empty detailName, displayName "Main" and detailId
    // 12 give "Main (12)".
    for (const char *key : {"detailName", "displayName", "name"}) {
        item.label = systemStr(row.value(QLatin1String(key)));
        if (!item.label.isEmpty())
            break;
    }
    const QString code = systemStr(row.value(QStringLiteral("detailId")));
    if (!code.isEmpty())
        item.label += QStringLiteral(" (") + code + QLatin1Char(')');
    return item;
}

qint64 BanksAssociatedController::account() const
{
    return m_banks->aid();
}

std::optional<LookupItem> BanksAssociatedController::selectedAccount() const
{
    return BanksScope::findLookup(m_accounts, account());
}

QList<CustomerBankRow> BanksAssociatedController::shownBanks() const
{
    QList<CustomerBankRow> rows;
    for (const QVariantMap &row : m_banks->rows())
        rows << CustomerBankRow::fromMap(row);
    return rows;
}

std::optional<CustomerBankRow> BanksAssociatedController::selected() const
{
    // Needed before the comparison below: a row without a readable id yields an empty optional,
    // which would equal an unset selection.
    if (!m_selectedBank)
        return std::nullopt;
    // Only the id is remembered, so the bank is built from the rows as they are now, and is none
    // once its row has gone.
    for (const QVariantMap &row : m_banks->rows()) {
        if (systemInt(row.value(QStringLiteral("id"))) == m_selectedBank)
            return CustomerBankRow::fromMap(row);
    }
    return std::nullopt;
}

QString BanksAssociatedController::error() const
{
    return m_banks->model()->error();
}

void BanksAssociatedController::dropMissingSelection()
{
    if (m_selectedBank && !selected())
        m_selectedBank.reset();
}

void BanksAssociatedController::setAccount(std::optional<qint64> accountId)
{
    // The selection belongs to the account being left, so it goes before the account changes. No
    // account is passed on as 0.
    m_selectedBank.reset();
    m_banks->setAid(accountId.value_or(0));
    emit changed();
}

void BanksAssociatedController::selectBank(const CustomerBankRow &row)
{
    m_selectedBank = row.id;
    emit changed();
}

void BanksAssociatedController::openEdit(const QVariantMap &row)
{
    const CustomerBankRow bank = CustomerBankRow::fromMap(row);
    // The account follows the row, and the selection is set after it. A shownChanged raised inside
    // setAid() would thus test the earlier selection and not drop this one.
    m_banks->setAid(bank.aid);
    m_selectedBank = bank.id;
    m_banks->prepareEdit(row);
    m_tab = editTab;
    emit changed();
}

void BanksAssociatedController::startNew()
{
    m_banks->prepareNew();
    m_tab = editTab;
    emit changed();
}

void BanksAssociatedController::setTab(int tab)
{
    if (tab == m_tab)
        return;
    m_tab = tab;
    emit changed();
}

bool BanksAssociatedController::saving() const
{
    return m_banks->saving();
}

// The three writes differ only in what they send; the failure text and the look-up are the same
// for each.
WritePath::Write BanksAssociatedController::write(WritePath::Send send)
{
    WritePath::Write write;
    write.send = std::move(send);
    write.fallback = AppLocalizations::of().stBankSaveFailed();
    write.lookUp = [this] { return WritePath::shownAfter(refreshBanks()); };
    return write;
}

QCoro::Task<void> BanksAssociatedController::save()
{
    const AppLocalizations &loc = AppLocalizations::of();
    // Both checks come before the write, so a form without an account or with a blank name sends
    // nothing.
    if (account() <= 0) {
        Utils::showSnackBar(loc.dcSelectAccount(), SnackBarType::warning);
        co_return;
    }
    const TextController *name = m_banks->field(0);
    if (!name || name->text().trimmed().isEmpty()) {
        Utils::showSnackBar(loc.ordBankName(), SnackBarType::warning);
        co_return;
    }
    QPointer<BanksAssociatedController> self(this);
    // Read before the write, since it picks between the "updated" and "saved" messages once the
    // write is over.
    const bool editing = m_banks->editingId().has_value();
    QCoro::Task<WritePath::Outcome> request = m_banks->writes()->run(write([this] { return m_banks->sendForm(); }));
    const WritePath::Outcome result = co_await std::move(request);
    if (!self || WritePath::failed(result))
        co_return;
    const AppLocalizations &texts = AppLocalizations::of();
    Utils::showSnackBar(editing ? texts.stBankUpdated() : texts.stBankSaved(), SnackBarType::success);
    co_await refreshBanks();
    if (!self)
        co_return;
    // The order matters: startNew() empties the form but also opens the edit tab, so the list tab
    // has to be chosen after it.
    startNew();
    setTab(listTab);
}

QCoro::Task<void> BanksAssociatedController::deleteSelected()
{
    // This is a copy, so the bank that was highlighted when the question was asked is the one
    // deleted, even if the selection moves while the dialog is open.
    const std::optional<CustomerBankRow> bank = selected();
    if (!bank) {
        Utils::showSnackBar(AppLocalizations::of().stSelectBankFirst(), SnackBarType::warning);
        co_return;
    }
    QPointer<BanksAssociatedController> self(this);
    QCoro::Task<bool> asked = BanksScope::confirmDelete(AppLocalizations::of());
    const bool confirmed = co_await std::move(asked);
    if (!self || !confirmed)
        co_return;
    const qint64 id = bank->id;
    QCoro::Task<WritePath::Outcome> request =
        m_banks->writes()->run(write([id] { return CustomerBanksController::sendDelete(id); }));
    const WritePath::Outcome result = co_await std::move(request);
    if (!self || WritePath::failed(result))
        co_return;
    const AppLocalizations &texts = AppLocalizations::of();
    BanksScope::showDeleted(texts);
    // Cleared before the reload, because the old rows still hold the deleted bank until the new
    // ones arrive, and selected() would go on finding it.
    m_selectedBank.reset();
    emit changed();
    co_await refreshBanks();
}

QCoro::Task<void> BanksAssociatedController::confirmDefault()
{
    const std::optional<CustomerBankRow> bank = selected();
    if (!bank) {
        Utils::showSnackBar(AppLocalizations::of().stSelectBankFirst(), SnackBarType::warning);
        co_return;
    }
    // The row as loaded: what the page hands back when the answer is no record.
    QVariantMap chosen;
    // Copied before the request, as the rows may be reloaded while it is on its way.
    for (const QVariantMap &row : m_banks->rows()) {
        if (systemInt(row.value(QStringLiteral("id"))) == bank->id)
            chosen = row;
    }
    QPointer<BanksAssociatedController> self(this);
    const qint64 id = bank->id;
    QCoro::Task<WritePath::Outcome> request =
        m_banks->writes()->run(write([id] { return CustomerBanksController::sendDefault(id); }));
    const WritePath::Outcome result = co_await std::move(request);
    if (!self || WritePath::failed(result))
        co_return;
    const AppLocalizations &texts = AppLocalizations::of();
    Utils::showSnackBar(texts.stDefaultBankSet(), SnackBarType::success);
    // The server's record when it sends one back; an answer without a record
    // (an empty object, a message) would hand back a bank without an id.
    const QVariantMap answer =
        result.value->typeId() == QMetaType::QVariantMap ? systemNormalizeMap(result.value->toMap()) : QVariantMap();
    // Only an id above 0 makes the answer a record; an empty object gives 0 and falls back to the
    // chosen row.
    if (systemInt(answer.value(QStringLiteral("id"))).value_or(0) > 0) {
        m_result = answer;
    } else {
        // The row was read before the write, so its default mark is set by hand to match what the
        // server has just accepted.
        chosen.insert(QStringLiteral("selected"), true);
        m_result = chosen;
    }
    // Comes last, since whoever closes the page on this signal reads result().
    emit closeRequested();
}
