/*
 * Holds the opening-balance document and the form that edits one account's lines in it. load()
 * reads accounts, currencies and document side by side, then the lines of the chosen account;
 * matrix() turns the document into rows for display. Adding or deleting a line goes through
 * runWrite() and is followed by reading the lines and the document again. The lock flag and the
 * chosen account together decide, in formEnabled(), whether lines may be changed. Export is a read
 * that marks the page busy through a lease of its own.
 */
#include "presentation/pages/system/opening_balances/opening_balances_controller.h"

#include "core/async/busy_lease.h"
#include "core/calendar/calendar_prefs.h"
#include "core/container/app_plugins.h"
#include "core/error_hooks.h"
#include "core/json/plain_number.h"
#include "core/json/system_map.h"
#include "core/navigation/router.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/common/system_write_gate.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/system_labels.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/typed_number.h"
#include "presentation/widgets/utils.h"
#include "share_sheet_plugin.h"
#include "utils/safe_files.h"

#include <QPointer>

#include <cmath>

namespace {
// The document's own path, also the base for its lock, unlock and export requests.
const QString kObDocument = QStringLiteral("/trans/opening-balances");
const QString kObAccounts = QStringLiteral("/ac-tables");
const QString kObCurrencies = QStringLiteral("/currencies");
// The customer list's route: accounts are made there.
const QString kObCustomersPage = QStringLiteral("/customers_page");

// A figure of the document; NaN for one the client cannot hold whole, which
// shows the dash rather than a 0 or an empty cell.
std::optional<double> obNumberOf(const QVariant &value)
{
    const QVariant number = systemNum(value);
    // No figure gives an empty result, which is not the same as NaN. Callers choose what it
    // becomes: a group's cell stays empty, an account's amount becomes 0.
    if (!number.isValid())
        return std::nullopt;
    bool ok = false;
    const double read = number.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return read;
}

// The first match wins if an id occurs twice. A row whose id is not a whole number never matches,
// since an empty optional equals no number.
std::optional<QVariantMap> obRowWithId(const QList<QVariantMap> &rows, qint64 id)
{
    for (const QVariantMap &row : rows) {
        if (systemInt(row.value(QStringLiteral("id"))) == id)
            return row;
    }
    return std::nullopt;
}

// Rows without a whole id are left out, so the result can be shorter than the list and its
// positions need not match the rows.
QList<qint64> obWholeIds(const QList<QVariantMap> &rows)
{
    QList<qint64> ids;
    for (const QVariantMap &row : rows) {
        if (const std::optional<qint64> id = systemInt(row.value(QStringLiteral("id"))))
            ids << *id;
    }
    return ids;
}
} // namespace

OpeningBalancesController::OpeningBalancesController(QObject *parent)
    : SystemFeatureController(parent)
    , m_debtorField(new TextController(QStringLiteral("0"), this))
    , m_creditorField(new TextController(QStringLiteral("0"), this))
{
}

// An id of 0 counts as no account chosen. addBalance() relies on this test before it reads the
// value of m_selectedAid.
bool OpeningBalancesController::formEnabled() const
{
    return !m_locked && m_selectedAid && *m_selectedAid != 0;
}

// The selection is kept as a key and searched for each time, so a key whose row has gone gives no
// row, not a wrong one.
std::optional<QVariantMap> OpeningBalancesController::selectedBalance() const
{
    if (!m_selectedBalanceKey)
        return std::nullopt;
    for (const QVariantMap &row : m_balances) {
        if (balanceKey(row) == *m_selectedBalanceKey)
            return row;
    }
    return std::nullopt;
}

// The document's own currencies are asked first, then the general list. An id 3 found in neither
// shows as "3", and no id at all shows the dash.
QString OpeningBalancesController::currencySymbol(std::optional<qint64> currencyId) const
{
    if (!currencyId)
        return QStringLiteral("\u2014");
    std::optional<QVariantMap> row = obRowWithId(m_docCurrencies, *currencyId);
    if (!row)
        row = obRowWithId(m_opCurrencies, *currencyId);
    const QString fallback = QString::number(*currencyId);
    if (!row)
        return fallback;
    return systemPick(*row, {QStringLiteral("symbol"), QStringLiteral("enName"), QStringLiteral("faName")}, fallback);
}

QString OpeningBalancesController::accountLabel(qint64 accountId) const
{
    const std::optional<QVariantMap> row = obRowWithId(m_accounts, accountId);
    return row ? systemAccountLabel(*row) : QString::number(accountId);
}

// The map is keyed by text, so currency 3 is found under "3". A currency without an entry reads as
// 0.
double OpeningBalancesController::residualAt(qint64 currencyId) const
{
    return m_residual.value(QString::number(currencyId), 0.0);
}

QList<qint64> OpeningBalancesController::accountIds() const
{
    return obWholeIds(m_accounts);
}

QList<qint64> OpeningBalancesController::opCurrencyIds() const
{
    return obWholeIds(m_opCurrencies);
}

// Anything but a map gives no amount, which matrix() turns into an empty cell for a group and a 0
// for an account.
std::optional<double> OpeningBalancesController::amountFor(const QVariant &map, qint64 currencyId)
{
    if (map.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    // JSON keys are texts: the id as a number and as text meet under one key.
    return obNumberOf(map.toMap().value(QString::number(currencyId)));
}

// Gives each group's row, then the rows of its accounts, and a residual row at the end. Each row
// has one cell per document currency in the same order. With currencies 1 and 2, and a group and
// its one account both holding {"1": 500}, the result is three rows: the group with 500 and an
// empty cell, the account with 500 and 0, then the residuals.
QList<OpeningBalancesController::MatrixRow> OpeningBalancesController::matrix() const
{
    QList<qint64> currencyIds;
    // A currency without a readable id still takes a place, as 0, so the number of cells equals
    // the number of document currencies.
    for (const QVariantMap &currency : m_docCurrencies)
        currencyIds << systemInt(currency.value(QStringLiteral("id"))).value_or(0);
    QList<MatrixRow> rows;
    for (const QVariantMap &group : m_groups) {
        MatrixRow head;
        head.kind = MatrixRow::Kind::group;
        // A group's and an account's numbers read in the language's digits.
        head.label = CalendarPrefs::localeDigits(systemStr(group.value(QStringLiteral("no")))) + QStringLiteral(") ")
                     + systemPick(group, {QStringLiteral("name")});
        const QVariant totals = group.value(QStringLiteral("totals"));
        for (const qint64 id : currencyIds)
            head.cells << amountFor(totals, id);
        rows << head;
        // An entry that is not a map is skipped without ending the group.
        for (const QVariant &item : group.value(QStringLiteral("lagers")).toList()) {
            if (item.typeId() != QMetaType::QVariantMap)
                continue;
            const QVariantMap account = item.toMap();
            MatrixRow line;
            line.kind = MatrixRow::Kind::account;
            // The empty fallback lets the next test notice a missing name and use the account's
            // number instead.
            line.label = systemPick(account, {QStringLiteral("name")}, QString());
            if (line.label.isEmpty())
                line.label = CalendarPrefs::localeDigits(systemPick(account, {QStringLiteral("lagerId")}));
            const QVariant amounts = account.value(QStringLiteral("amounts"));
            for (const qint64 id : currencyIds)
                line.cells << amountFor(amounts, id).value_or(0.0);
            rows << line;
        }
    }
    // Added even when there are no groups, so the result has at least this row.
    MatrixRow last;
    last.kind = MatrixRow::Kind::residual;
    last.label = AppLocalizations::of().sysAedUnbalanced();
    for (const qint64 id : currencyIds)
        last.cells << residualAt(id);
    rows << last;
    return rows;
}

// Identifies a line for the selection. A line with id 7 gets "id:7"; one without an id gets a key
// made of its currency, amount and side. Two lines without ids that agree in all three share a key
// and so show as selected together.
QString OpeningBalancesController::balanceKey(const QVariantMap &row)
{
    if (const std::optional<qint64> id = systemInt(row.value(QStringLiteral("id"))))
        return QStringLiteral("id:") + QString::number(*id);
    const std::optional<qint64> currency = systemInt(row.value(QStringLiteral("currencyId")));
    return QStringLiteral("cry:") + (currency ? QString::number(*currency) : QString()) + QStringLiteral("|amt:")
           + plainNumber(balanceAmount(row)) + QStringLiteral("|cr:")
           + (systemBool(row.value(QStringLiteral("isCreditor"))) ? QStringLiteral("true") : QStringLiteral("false"));
}

// A missing or unreadable amount counts as 0. The side is not in the figure but in isCreditor.
double OpeningBalancesController::balanceAmount(const QVariantMap &row)
{
    return obNumberOf(row.value(QStringLiteral("amount"))).value_or(0.0);
}

// Blank text means 0, so the user can fill in just one side. Text that is no number gives an empty
// result, which addBalance() refuses with a message.
std::optional<double> OpeningBalancesController::readAmount(const QString &text)
{
    if (text.trimmed().isEmpty())
        return 0.0;
    return readTypedNumber(text);
}

// Also runs after the document was deleted. An account still chosen has its lines read again;
// without one that part is skipped.
QCoro::Task<void> OpeningBalancesController::load()
{
    QPointer<OpeningBalancesController> self(this);
    setLoading(true);
    clearError();
    // The three start together; the account's balances wait for all of them.
    QCoro::Task<void> accounts = loadAccounts();
    // A QCoro task starts when it is called, so this request is already under way while the first
    // one is awaited below.
    QCoro::Task<void> currencies = loadOpCurrencies();
    QCoro::Task<void> document = loadDocument();
    // The order of the awaits does not matter to the result; together they last about as long as
    // the slowest request.
    co_await std::move(accounts);
    co_await std::move(currencies);
    co_await std::move(document);
    // Each of the three guards its own use of the page, but the lines below touch members again
    // and need a test of their own.
    if (!self)
        co_return;
    if (m_selectedAid && *m_selectedAid != 0) {
        QCoro::Task<void> balances = loadAccountBalances(*m_selectedAid);
        co_await std::move(balances);
        if (!self)
            co_return;
    }
    setLoading(false);
    emit changed();
}

QCoro::Task<void> OpeningBalancesController::loadAccounts()
{
    QPointer<OpeningBalancesController> self(this);
    QCoro::Task<ApiResult<QVariant>> request = ServerConnection::system()->getRows(kObAccounts);
    const ApiResult<QVariant> result = co_await std::move(request);
    // A failure keeps the picker as it was, without a message.
    if (self && result.isSuccess())
        m_accounts = systemNormalizeMapList(result.value());
}

// Like loadAccounts(), it keeps the earlier list on a failure and says nothing.
QCoro::Task<void> OpeningBalancesController::loadOpCurrencies()
{
    QPointer<OpeningBalancesController> self(this);
    QCoro::Task<ApiResult<QVariant>> request = ServerConnection::system()->getRows(kObCurrencies);
    const ApiResult<QVariant> result = co_await std::move(request);
    if (self && result.isSuccess())
        m_opCurrencies = systemNormalizeMapList(result.value());
}

QCoro::Task<void> OpeningBalancesController::loadDocument()
{
    QPointer<OpeningBalancesController> self(this);
    // The shared pointer is held across the await, because the same repository reads the answer
    // afterwards.
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    QCoro::Task<ApiResult<QVariant>> request = repository->get(kObDocument);
    const ApiResult<QVariant> result = co_await std::move(request);
    if (!self)
        co_return;
    // The figures of an earlier read stay as they were; only the message changes.
    if (result.isFailure()) {
        showError(result.error());
        co_return;
    }
    const QVariantMap top = repository->asMap(result.value());
    const QVariant inner = top.value(QStringLiteral("document"));
    // The head fields may sit under "document" or directly at the top of the answer. Currencies,
    // groups and residuals are read from the top in both cases.
    const QVariantMap document = inner.typeId() == QMetaType::QVariantMap ? inner.toMap() : top;
    m_locked = systemBool(document.value(QStringLiteral("locked")));
    m_documentNo = systemStr(document.value(QStringLiteral("genSanad")));
    m_lastDate = systemStr(document.value(QStringLiteral("lastDate")));
    m_lineCount = systemInt(document.value(QStringLiteral("lines"))).value_or(0);
    m_docCurrencies = systemNormalizeMapList(top.value(QStringLiteral("currencies")));
    m_groups = systemNormalizeMapList(top.value(QStringLiteral("groups")));
    // Emptied only after a successful read, so a currency that left the document leaves no old
    // residual behind.
    m_residual.clear();
    const QVariant residual = top.value(QStringLiteral("residual"));
    if (residual.typeId() == QMetaType::QVariantMap) {
        const QVariantMap entries = residual.toMap();
        for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
            // An unreadable figure is left out, and residualAt() then gives 0 for it.
            if (const std::optional<double> value = obNumberOf(it.value()))
                m_residual.insert(it.key(), *value);
        }
    }
    emit changed();
}

// Reads the lines of one account. The id is passed in and compared with the selection when the
// answer arrives, because the user may have chosen another account by then.
QCoro::Task<void> OpeningBalancesController::loadAccountBalances(qint64 accountId)
{
    QPointer<OpeningBalancesController> self(this);
    // Announced at once, so listeners can show that the lines are on their way.
    m_balancesLoading = true;
    emit changed();
    QCoro::Task<ApiResult<QVariant>> request =
        ServerConnection::system()->getList(ApiEndpoints::openingBalanceByAid(accountId));
    const ApiResult<QVariant> result = co_await std::move(request);
    if (!self)
        co_return;
    m_balancesLoading = false;
    if (result.isFailure()) {
        m_balances.clear();
        showError(result.error());
        emit changed();
        co_return;
    }
    // An answer for an account no longer chosen is dropped.
    if (m_selectedAid != accountId) {
        emit changed();
        co_return;
    }
    QList<QVariantMap> rows;
    const QList<QVariantMap> answer = systemNormalizeMapList(result.value());
    // The lines are expected as the "balances" list of the first map in the answer. Any other
    // shape, and an empty answer, gives an account without lines, not an error.
    if (!answer.isEmpty()) {
        const QVariant list = answer.first().value(QStringLiteral("balances"));
        if (list.typeId() == QMetaType::QVariantList) {
            for (const QVariant &item : list.toList()) {
                if (item.typeId() == QMetaType::QVariantMap)
                    rows << item.toMap();
            }
        }
    }
    m_balances = rows;
    // The selection pointed at a row of the list just replaced, so it is dropped along with it.
    m_selectedBalanceKey.reset();
    emit changed();
}

// Choosing nothing, or an id of 0, only clears the form. No member is touched after the await, so
// a page closed meanwhile does no harm here.
QCoro::Task<void> OpeningBalancesController::selectAccount(std::optional<qint64> accountId)
{
    m_selectedAid = accountId;
    m_selectedBalanceKey.reset();
    // Cleared before the request, so the former account's lines do not stand under the new one
    // while it loads.
    m_balances.clear();
    emit changed();
    if (accountId && *accountId != 0) {
        QCoro::Task<void> loading = loadAccountBalances(*accountId);
        co_await std::move(loading);
    }
}

// Works as a toggle: choosing the selected row again deselects it.
void OpeningBalancesController::selectBalance(const QVariantMap &row)
{
    const QString key = balanceKey(row);
    if (m_selectedBalanceKey == key)
        m_selectedBalanceKey.reset();
    else
        m_selectedBalanceKey = key;
    emit changed();
}

bool OpeningBalancesController::isBalanceSelected(const QVariantMap &row) const
{
    return m_selectedBalanceKey && balanceKey(row) == *m_selectedBalanceKey;
}

void OpeningBalancesController::setNewCurrencyId(std::optional<qint64> currencyId)
{
    if (m_newCurrencyId == currencyId)
        return;
    m_newCurrencyId = currencyId;
    emit changed();
}

// Reads the lines first and the document after, since a changed line also alters the totals and
// residuals in the matrix. It serves both after a successful change and as the look-up when the
// outcome is unknown.
QCoro::Task<void> OpeningBalancesController::reloadAfterLineChange()
{
    QPointer<OpeningBalancesController> self(this);
    if (m_selectedAid) {
        QCoro::Task<void> balances = loadAccountBalances(*m_selectedAid);
        co_await std::move(balances);
        if (!self)
            co_return;
    }
    QCoro::Task<void> document = loadDocument();
    co_await std::move(document);
}

// Adding and deleting a line differ only in what they send, so the look-up and the failure text
// are set here for both.
WritePath::Write OpeningBalancesController::lineWrite(WritePath::Send send)
{
    WritePath::Write write;
    write.send = std::move(send);
    // The account's lines and the summary read again: the user sees whether it went.
    write.lookUp = [this] { return WritePath::shownAfter(reloadAfterLineChange()); };
    write.fallback = AppLocalizations::of().sysBrObError();
    write.fallbackOnly = true;
    return write;
}

// Turns the two amount fields into a single line for the chosen account. Each check ends with its
// own message before anything is sent, and the fields keep their text.
QCoro::Task<void> OpeningBalancesController::addBalance()
{
    const AppLocalizations &loc = AppLocalizations::of();
    if (!formEnabled()) {
        showError(loc.sysAedSelectAccountFirst());
        co_return;
    }
    if (!m_newCurrencyId) {
        showError(loc.requiredField());
        co_return;
    }
    // Unreadable text is refused, never read as 0: the other side alone
    // would be saved as the whole balance.
    const std::optional<double> debit = readAmount(m_debtorField->text());
    if (!debit) {
        showError(loc.numberUnreadable(loc.sysBrDebtorBalance()));
        co_return;
    }
    const std::optional<double> credit = readAmount(m_creditorField->text());
    if (!credit) {
        showError(loc.numberUnreadable(loc.sysBrCreditorBalance()));
        co_return;
    }
    // The two sides are set off against each other, so equal amounts, or two blank fields, come to
    // 0 and are refused.
    const double net = *debit - *credit;
    if (net == 0) {
        showError(loc.sysBrObZeroAmount());
        co_return;
    }
    QPointer<OpeningBalancesController> self(this);
    // The amount goes without a sign and the side as a flag. A debit of 100 and a credit of 30
    // send 70 with isCreditor false; swapped, they send 70 with isCreditor true.
    const QVariantMap line{{QStringLiteral("currencyId"), *m_newCurrencyId},
                           {QStringLiteral("amount"), std::abs(net)},
                           {QStringLiteral("isCreditor"), net < 0}};
    // The account is certain to be set here: formEnabled() tested it and nothing has suspended
    // since.
    const QVariantMap body{{QStringLiteral("aId"), *m_selectedAid},
                           {QStringLiteral("brid"), ServerConnection::brid()},
                           {QStringLiteral("balances"), QVariantList{line}}};
    QCoro::Task<std::optional<QVariant>> request =
        runWrite(lineWrite([body] { return ServerConnection::system()->post(kObDocument, body); }));
    const std::optional<QVariant> answer = co_await std::move(request);
    // Without an answer the typed amounts and the currency stay, so the user can try again.
    if (!self || !answer)
        co_return;
    Utils::showSnackBar(loc.sysBrObSuccess(), SnackBarType::success);
    // Back to the values the form starts with; the account stays chosen, ready for its next line.
    m_newCurrencyId.reset();
    m_debtorField->setText(QStringLiteral("0"));
    m_creditorField->setText(QStringLiteral("0"));
    emit changed();
    QCoro::Task<void> reloading = reloadAfterLineChange();
    co_await std::move(reloading);
}

// Deletes the selected line by its id, then reads the lines and the document again. A locked
// document or a missing account ends it silently, while a missing selection is explained.
QCoro::Task<void> OpeningBalancesController::deleteBalanceRow()
{
    const AppLocalizations &loc = AppLocalizations::of();
    if (!formEnabled())
        co_return;
    const std::optional<QVariantMap> row = selectedBalance();
    const std::optional<qint64> id = row ? systemInt(row->value(QStringLiteral("id"))) : std::nullopt;
    // A line without an id can be selected through its derived key but not deleted, as the request
    // needs the id.
    if (!id) {
        showError(loc.sysBrObSelectRow());
        co_return;
    }
    if (!systemWriteAllowed(kResource, QStringLiteral("delete"), std::nullopt))
        co_return;
    QPointer<OpeningBalancesController> self(this);
    const QString path = ApiEndpoints::openingBalanceByAid(*id);
    QCoro::Task<std::optional<QVariant>> request =
        runWrite(lineWrite([path] { return ServerConnection::system()->delete_(path); }));
    const std::optional<QVariant> answer = co_await std::move(request);
    if (!self || !answer)
        co_return;
    Utils::showSnackBar(loc.sysAedBalanceDeleteSuccess(), SnackBarType::success);
    QCoro::Task<void> reloading = reloadAfterLineChange();
    co_await std::move(reloading);
}

QCoro::Task<void> OpeningBalancesController::lock()
{
    QCoro::Task<void> locking = setLock(true);
    co_await std::move(locking);
}

QCoro::Task<void> OpeningBalancesController::unlock()
{
    QCoro::Task<void> unlocking = setLock(false);
    co_await std::move(unlocking);
}

// Locking and unlocking differ only in the end of the path and the message; both send an empty map
// as the body.
QCoro::Task<void> OpeningBalancesController::setLock(bool on)
{
    if (!systemWriteAllowed(kResource, QStringLiteral("lock"), std::nullopt))
        co_return;
    QPointer<OpeningBalancesController> self(this);
    const QString path = kObDocument + (on ? QStringLiteral("/lock") : QStringLiteral("/unlock"));
    QCoro::Task<std::optional<QVariant>> request =
        runWrite([path] { return ServerConnection::system()->patch(path, QVariantMap{}); });
    const std::optional<QVariant> answer = co_await std::move(request);
    if (!self || !answer)
        co_return;
    // The form follows at once, before the document comes back.
    m_locked = on;
    emit changed();
    const AppLocalizations &loc = AppLocalizations::of();
    Utils::showSnackBar(on ? loc.sysAedLockSuccess() : loc.sysAedUnlockSuccess(), SnackBarType::success);
    // The document is read again, so the lock state the server reports replaces the one assumed
    // above.
    fireAndForget(loadDocument());
}

QCoro::Task<void> OpeningBalancesController::deleteDocument()
{
    // Tested before the question, so the user is not asked to confirm something that cannot start
    // now.
    if (!systemWriteAllowed(kResource, QStringLiteral("delete"), std::nullopt) || busy())
        co_return;
    QPointer<OpeningBalancesController> self(this);
    const AppLocalizations &loc = AppLocalizations::of();
    QCoro::Task<bool> asked = systemConfirm(loc.confirm(), loc.sysConfirmDelete());
    const bool confirmed = co_await std::move(asked);
    if (!self || !confirmed)
        co_return;
    WritePath::Write write;
    write.send = [] { return ServerConnection::system()->delete_(kObDocument); };
    write.fallback = AppLocalizations::of().sysAedDeleteError();
    write.fallbackOnly = true;
    QCoro::Task<std::optional<QVariant>> request = runWrite(std::move(write));
    const std::optional<QVariant> answer = co_await std::move(request);
    if (!self || !answer)
        co_return;
    Utils::showSnackBar(AppLocalizations::of().sysAedDeleteSuccess(), SnackBarType::success);
    // The account and its lines are dropped before load() runs, because load() would otherwise
    // read the lines of the account still chosen.
    m_selectedAid.reset();
    m_selectedBalanceKey.reset();
    m_balances.clear();
    emit changed();
    fireAndForget(load());
}

// Downloads the document as a spreadsheet, writes it to a file and offers that file for sharing.
// Each failure before the sharing ends with a message.
QCoro::Task<void> OpeningBalancesController::exportFile()
{
    if (busy())
        co_return;
    // A read, not a write: not on the write path, but the page is busy all the same.
    auto lease = BusyLease::take(this, m_exporting, [this] { emit changed(); });
    // No lease means there is nothing to hold the busy state with, so no second download starts
    // beside a running one.
    if (!lease)
        co_return;
    QPointer<OpeningBalancesController> self(this);
    QCoro::Task<ApiResult<QByteArray>> request = ServerConnection::system()->downloadBytes(kObDocument + QStringLiteral("/export"), {}, FileKind::spreadsheet);
    const ApiResult<QByteArray> result = co_await std::move(request);
    if (!self)
        co_return;
    // Given back as soon as the download ends, so the page is not busy while the share sheet is
    // open.
    lease->release();
    if (result.isFailure()) {
        showError(result.error());
        co_return;
    }
    // Private to the user, and never over an earlier export.
    const QString path = SafeFiles::writeForSharing(kExportName, result.value());
    // An empty path is how a failed write shows itself.
    if (path.isEmpty()) {
        showError(AppLocalizations::of().dcExportFailed());
        co_return;
    }
    // Kept before sharing is tried, so the path is known even when there is no share sheet or the
    // user cancels it.
    m_lastExportPath = path;
    emit changed();
    ShareSheetPlugin *sheet = AppPlugins::get<ShareSheetPlugin>();
    if (!sheet)
        co_return;
    const QStringList files{path};
    // The sharing status is not looked at: the export has already succeeded, whatever the user
    // does with the sheet.
    QCoro::Task<ShareSheetPlugin::ShareStatus> sharing = sheet->shareFiles(files);
    co_await std::move(sharing);
}

void OpeningBalancesController::openNewAccount()
{
    Router::instance().toNamed(kObCustomersPage);
}
