/*
 * Reads, adds and deletes the opening balances of an account, and holds the selected row, the
 * chosen currency and the typed amounts between those steps. start() gets the currencies and then
 * the rows, which the list model asks for through fetch(). add() and removeSelected() check their
 * input first, pass a request to send(), and load the rows again once it succeeded. State changes
 * are announced through changed, which the view repaints on. Coroutines that use members after a
 * wait hold a guarded pointer to this object, since its owner may be gone by then.
 */
#include "presentation/shared/customers/customer_opening_balance_rail_controller.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/customers/customers_scope.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/lookups/lookups.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/utils.h"

#include <cmath>

namespace {
// Both amounts start from this text and return to it after an add. A side left alone therefore
// reads as 0, and the user needs to type only the other one.
const QString kZero = QStringLiteral("0");
} // namespace

// Nothing is requested here. The owner connects its signals first and then calls start().
CustomerOpeningBalanceRailController::CustomerOpeningBalanceRailController(qint64 aId, bool saved, QObject *parent)
    : QObject(parent)
    , m_aId(aId)
    , m_saved(saved)
    , m_rows(new ServerListModel([this] { return fetch(); }, QStringLiteral("Error"), this))
    , m_writes(new WritePath(this))
    , m_debtorAmount(new TextController(kZero, this))
    , m_creditorAmount(new TextController(kZero, this))
{
    // busy() is worked out from the list model and the write path, so a change in either one is
    // passed on as a change of this object.
    connect(m_rows, &ServerListModel::stateChanged, this, &CustomerOpeningBalanceRailController::changed);
    connect(m_writes, &WritePath::changed, this, &CustomerOpeningBalanceRailController::changed);
    // A new answer drops the row chosen in the old one.
    connect(m_rows, &ServerListModel::answered, this, [this] {
        m_selectedKey.reset();
        emit changed();
    });
}

// A repeated value returns early, because the host's slot calls this each time it shows the same
// account. A change to unsaved loads too: fetch() then answers with an empty list, which clears
// the rows.
void CustomerOpeningBalanceRailController::setSaved(bool saved)
{
    if (saved == m_saved)
        return;
    m_saved = saved;
    // Emitted ahead of the load, so the view switches between hint and editor without waiting for
    // the server.
    emit changed();
    fireAndForget(loadRows());
}

// The currencies come first because the row titles and the number of decimals are looked up in
// them.
QCoro::Task<void> CustomerOpeningBalanceRailController::start()
{
    QPointer<CustomerOpeningBalanceRailController> self(this);
    QList<LookupItem> currencies = co_await Lookups::loadCurrencies();
    if (!self)
        co_return;
    m_currencies = std::move(currencies);
    emit changed();
    co_await loadRows();
}

QCoro::Task<void> CustomerOpeningBalanceRailController::loadRows()
{
    return m_rows->load();
}

// Runs as the loader of the list model. It touches no member after the wait, so it needs no
// guarded pointer.
QCoro::Task<ListAnswer> CustomerOpeningBalanceRailController::fetch() const
{
    // Read before the wait: the rail may be gone when the answer comes.
    const qint64 aId = m_aId;
    // An unsaved account is a success with no rows rather than an error, and no request goes out.
    if (!m_saved || aId < 1)
        co_return ListAnswer::success({});
    // The local shared pointer keeps the repository alive until the answer has come.
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    const QString path = ApiEndpoints::openingBalanceByAid(aId);
    QCoro::Task<ApiResult<QVariant>> reading = repository->getList(path);
    ApiResult<QVariant> result = co_await std::move(reading);
    // The balances lie one level down: the first map of the answer holds them under "balances",
    // and later maps are not read. An empty answer means no rows.
    co_return ServerListModel::answerOf(std::move(result), [](QVariant body) {
        const QList<QVariantMap> answer = systemNormalizeMapList(std::move(body));
        if (answer.isEmpty())
            return QList<QVariantMap>();
        return systemNormalizeMapList(answer.first().value(QStringLiteral("balances")));
    });
}

// The key is not checked against the rows here. removeSelected() looks it up again before it acts.
void CustomerOpeningBalanceRailController::select(const QString &key)
{
    m_selectedKey = key;
    emit changed();
}

void CustomerOpeningBalanceRailController::setChosenCurrency(std::optional<qint64> currencyId)
{
    m_chosenCurrencyId = currencyId;
    emit changed();
}

// Id 12 gives "id:12". A row without an id but with currency 3 gives "cry:3", and one with neither
// gives "cry:0". The prefixes keep an id and a currency of the same number apart.
QString CustomerOpeningBalanceRailController::rowKey(const QVariantMap &row)
{
    const QVariant id = row.value(QStringLiteral("id"));
    if (id.isValid() && !id.isNull())
        return QStringLiteral("id:") + systemStr(id);
    return QStringLiteral("cry:") + QString::number(systemInt(row.value(QStringLiteral("currencyId"))).value_or(0));
}

std::optional<double> CustomerOpeningBalanceRailController::readAmount(const QString &text)
{
    return readAmountValue(text);
}

// Only a real boolean true makes a creditor. A missing value, the number 1 or the text "true" all
// count as debit.
bool CustomerOpeningBalanceRailController::rowIsCreditor(const QVariantMap &row)
{
    const QVariant creditor = row.value(QStringLiteral("isCreditor"));
    return creditor.typeId() == QMetaType::Bool && creditor.toBool();
}

QString CustomerOpeningBalanceRailController::rowTitle(const QVariantMap &row) const
{
    const qint64 currencyId = systemInt(row.value(QStringLiteral("currencyId"))).value_or(0);
    return DebtorsScope::currencySymbol(m_currencies, currencyId);
}

// The sign is dropped because the side is shown next to the amount: -1500 is formatted as 1500.
// The row's own roundTo decides the decimals when present, otherwise the currency does. An
// unreadable amount shows as 0.
QString CustomerOpeningBalanceRailController::rowAmount(const QVariantMap &row) const
{
    const qint64 currencyId = systemInt(row.value(QStringLiteral("currencyId"))).value_or(0);
    const QVariant amount = systemNum(row.value(QStringLiteral("amount")));
    const double value = amount.isValid() ? std::abs(amount.toDouble()) : 0.0;
    const int digits = dcRoundToOf(m_currencies, currencyId, systemInt(row.value(QStringLiteral("roundTo"))));
    return moneyText(value, digits);
}

// The checks run in order, and the first that fails shows its message and stops. The entry keeps
// what was typed in that case.
QCoro::Task<void> CustomerOpeningBalanceRailController::add()
{
    const AppLocalizations &loc = AppLocalizations::of();
    if (!m_saved || m_aId < 1) {
        Utils::showSnackBar(loc.cuSaveFirst(), SnackBarType::error);
        co_return;
    }
    if (!m_chosenCurrencyId) {
        Utils::showSnackBar(loc.requiredField(), SnackBarType::error);
        co_return;
    }
    // Unreadable text is refused, never read as 0: the other side alone
    // would be saved as the whole balance.
    const std::optional<double> debit = readAmount(m_debtorAmount->text());
    if (!debit) {
        Utils::showSnackBar(loc.numberUnreadable(loc.dcDebitBalance()), SnackBarType::error);
        co_return;
    }
    const std::optional<double> credit = readAmount(m_creditorAmount->text());
    if (!credit) {
        Utils::showSnackBar(loc.numberUnreadable(loc.dcCreditBalance()), SnackBarType::error);
        co_return;
    }
    // Debit minus credit: what the account owes the firm.
    const double net = *debit - *credit;
    // Equal sides, such as 100 and 100, cancel out and leave no balance to save. Two untouched
    // fields end here as well.
    if (net == 0) {
        Utils::showSnackBar(loc.sysBrObZeroAmount(), SnackBarType::error);
        co_return;
    }
    if (m_writes->busy())
        co_return;
    QPointer<CustomerOpeningBalanceRailController> self(this);
    // The sign of the net becomes the side, and the amount is sent without it. Debit 100 and
    // credit 250 give -150, sent as amount 150 with isCreditor true.
    const QVariantMap balance{{QStringLiteral("currencyId"), *m_chosenCurrencyId},
                              {QStringLiteral("amount"), std::abs(net)},
                              {QStringLiteral("isCreditor"), net < 0}};
    const QVariantMap body{{QStringLiteral("aId"), m_aId},
                           {QStringLiteral("brid"), ServerConnection::brid()},
                           {QStringLiteral("balances"), QVariantList{balance}}};
    // The request carries its own copy of the body, so it does not depend on this object or on
    // this function's locals.
    QCoro::Task<bool> sending =
        send([body] { return ServerConnection::system()->post(QStringLiteral("/trans/opening-balances"), body); });
    const bool done = co_await std::move(sending);
    // After a failure the currency and the amounts stay in place, so the user can try again
    // without typing them anew. They are reset below only on success.
    if (!self || !done)
        co_return;
    const AppLocalizations &texts = AppLocalizations::of();
    Utils::showSnackBar(texts.sysBrObSuccess(), SnackBarType::success);
    m_chosenCurrencyId.reset();
    m_debtorAmount->setText(kZero);
    m_creditorAmount->setText(kZero);
    emit changed();
    co_await loadRows();
}

QCoro::Task<void> CustomerOpeningBalanceRailController::removeSelected()
{
    const AppLocalizations &loc = AppLocalizations::of();
    if (!m_selectedKey) {
        Utils::showSnackBar(loc.sysBrObSelectRow(), SnackBarType::error);
        co_return;
    }
    if (m_writes->busy())
        co_return;
    // The row is copied out of the model, because the list may be replaced while the question is
    // open.
    std::optional<QVariantMap> chosen;
    for (const QVariantMap &row : m_rows->rows()) {
        if (rowKey(row) == *m_selectedKey) {
            chosen = row;
            break;
        }
    }
    // The selected key may no longer match a row. Nothing is asked or sent then.
    if (!chosen)
        co_return;
    // A row known only by its currency cannot be deleted.
    const qint64 id = systemInt(chosen->value(QStringLiteral("id"))).value_or(0);
    if (id <= 0)
        co_return;
    QPointer<CustomerOpeningBalanceRailController> self(this);
    const QString question = rowTitle(*chosen) + QStringLiteral("  ") + rowAmount(*chosen) + QStringLiteral("  ")
                             + (rowIsCreditor(*chosen) ? loc.dcCreditBalance() : loc.dcDebitBalance());
    QCoro::Task<bool> asked = CustomersScope::confirmDestructive(loc.sysDelete(), question);
    const bool confirmed = co_await std::move(asked);
    // The question and the request are separate waits, so the guarded pointer is tested after each
    // of them.
    if (!self || !confirmed)
        co_return;
    const QString path = ApiEndpoints::openingBalanceByAid(id);
    QCoro::Task<bool> sending = send([path] { return ServerConnection::system()->delete_(path); });
    const bool done = co_await std::move(sending);
    if (!self || !done)
        co_return;
    Utils::showSnackBar(AppLocalizations::of().infoUpdated(), SnackBarType::success);
    // The fresh answer also clears the selection, so the key of the deleted row does not linger.
    co_await loadRows();
}

// Both writes pass through here, and the write path's busy() is what add() and removeSelected()
// test to keep to one at a time.
QCoro::Task<bool> CustomerOpeningBalanceRailController::send(WritePath::Send request)
{
    const QPointer<CustomerOpeningBalanceRailController> self(this);
    WritePath::Write write;
    write.send = std::move(request);
    // The account's balances read again: the user sees whether it went.
    write.lookUp = [this] { return WritePath::shownAfter(loadRows()); };
    write.fallback = AppLocalizations::of().sysBrObError();
    QCoro::Task<WritePath::Outcome> running = m_writes->run(std::move(write));
    const WritePath::Outcome done = co_await std::move(running);
    // False covers a failed write and a controller that is gone, so a caller may go on only after
    // true.
    co_return self && !WritePath::failed(done);
}
