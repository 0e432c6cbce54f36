/*
 * Lists the cheque books of the current branch and creates, edits, finishes and deletes them.
 * bootstrap() reads the bank accounts and local banks that name the rows, then starts search(),
 * which has the list model call fetch(). All changes go through write(), which sends the request
 * on the shared write path, reports success and searches again, so the rows come from the server
 * and are not patched locally. The write path's changes are passed on as the controller's own
 * changed().
 */
#include "presentation/pages/banks/bank_checks_list/bank_checks_list_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/banks/bank_checks_list/cheque_book_draft.h"
#include "presentation/pages/banks/common/bank_registers.h"
#include "presentation/shared/banks/banks_shared.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"

#include <QDate>
#include <QDebug>
#include <QPointer>

#include <exception>

namespace {
const QString kChequeBooksPath = QStringLiteral("/cheque-books");

// 0 stands for a row without a readable id; finishing and deleting both stop on it.
qint64 storedChequeBookId(const QVariantMap &row)
{
    return systemInt(row.value(QStringLiteral("id"))).value_or(0);
}

// Text that does not read as a count becomes a null value, so the key is still sent.
QVariant chequeCountOrNull(const TextController *field)
{
    const std::optional<qint64> value = ChequeBookDraft::readCount(field);
    return value ? QVariant(*value) : QVariant();
}
} // namespace

// The list model calls back into fetch() whenever it loads. The connection makes a running write
// visible to whoever listens to this controller.
BankChecksListController::BankChecksListController(QObject *parent)
    : PageController(parent)
    , m_list(new ServerListModel([this] { return fetch(); }, QStringLiteral("Error"), this))
    , m_writes(new WritePath(this))
{
    connect(m_writes, &WritePath::changed, this, &BankChecksListController::changed);
}

void BankChecksListController::onInit()
{
    fireAndForget(bootstrap());
}

// Runs the two lookups one after the other; if the second throws, the accounts of the first are
// kept. The books are searched only when both succeed.
QCoro::Task<void> BankChecksListController::bootstrap()
{
    QPointer<BankChecksListController> self(this);
    m_loading = true;
    m_error.clear();
    emit changed();
    try {
        QList<LookupItem> accounts = co_await BankRegisters::loadBankAccounts();
        if (!self)
            co_return;
        m_bankAccounts = std::move(accounts);
        QList<LookupItem> banks = co_await BanksScope::loadLocalBanks();
        if (!self)
            co_return;
        m_localBanks = std::move(banks);
    } catch (const std::exception &error) {
        // The wait may also end in an exception after the controller is gone, so the guard is
        // tested here too before m_error is written.
        if (!self)
            co_return;
        m_error = QString::fromUtf8(error.what());
        qDebug().noquote() << QStringLiteral("BankChecksList bootstrap failed: ") + m_error;
        // No search follows a failed lookup, so the list has to be given the error directly.
        m_list->showError(m_error);
    }
    m_loading = false;
    if (!m_error.isEmpty()) {
        emit changed();
        co_return;
    }
    // Started first, so the list shows its search rather than an empty page.
    QCoro::Task<void> first = search();
    emit changed();
    co_await std::move(first);
}

// Drops the error of an earlier bootstrap first, so it does not stand beside the new result. Emits
// changed() again once the list has loaded, if the controller still exists.
QCoro::Task<void> BankChecksListController::search()
{
    QPointer<BankChecksListController> self(this);
    if (!m_error.isEmpty()) {
        m_error.clear();
        emit changed();
    }
    co_await m_list->load();
    if (self)
        emit changed();
}

// Asks the plain list first and the branch search second. Rows from the first request are returned
// at once; if it fails, the search's answer counts, failure included; if it is empty, the search
// may add rows but its failure is ignored.
QCoro::Task<ListAnswer> BankChecksListController::fetch() const
{
    // Read before the waits: the controller may be gone when an answer comes.
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    const QVariantMap searchBody{{QStringLiteral("brid"), ServerConnection::brid()},
                                 {QStringLiteral("bankAid"), QVariant()}};
    const QString searchPath = kChequeBooksPath + QStringLiteral("/search");
    ApiResult<QVariant> listed = co_await repository->getRows(kChequeBooksPath);
    if (listed.isFailure()) {
        // Only the branch's search is left; its failure is the list's.
        ApiResult<QVariant> searched = co_await repository->postRows(searchPath, searchBody);
        co_return ServerListModel::answerOf(std::move(searched), [](QVariant body) {
            return systemNormalizeMapList(std::move(body));
        });
    }
    QList<QVariantMap> rows = systemNormalizeMapList(std::move(listed.value()));
    if (!rows.isEmpty())
        co_return ListAnswer(std::move(rows));
    // An empty list may only mean the server lists by branch: ask that way,
    // and show an empty page whatever it answers.
    ApiResult<QVariant> searched = co_await repository->postRows(searchPath, searchBody);
    if (searched.isSuccess())
        rows = systemNormalizeMapList(std::move(searched.value()));
    co_return ListAnswer(std::move(rows));
}

// Tries the names in order: the account behind "bankAid", then the local bank behind
// "localBankId", then the names in the row itself. A row whose account is not among the loaded
// ones thus still gets a label if it carries one.
QString BankChecksListController::bankLabel(const QVariantMap &row) const
{
    const std::optional<qint64> aid = systemInt(row.value(QStringLiteral("bankAid")));
    if (const std::optional<LookupItem> account = BanksScope::findLookup(m_bankAccounts, aid))
        return account->label;
    const std::optional<qint64> bank = systemInt(row.value(QStringLiteral("localBankId")));
    if (const std::optional<LookupItem> local = BanksScope::findLookup(m_localBanks, bank))
        return local->label;
    return systemPick(row, {QStringLiteral("name"), QStringLiteral("bankName")});
}

qint64 BankChecksListController::remainingSheets(const QVariantMap &row)
{
    const qint64 pages = systemInt(row.value(QStringLiteral("pageCount"))).value_or(0);
    const qint64 used = systemInt(row.value(QStringLiteral("finished"))).value_or(0);
    // Keeps the result between 0 and the page count: 25 pages with 10 used leave 15, with 30 used
    // 0, and with -3 used 25 and not 28. The upper bound is itself raised to 0, because qBound
    // needs its minimum not to exceed its maximum when the page count is negative.
    return qBound<qint64>(0, pages - used, qMax<qint64>(pages, 0));
}

bool BankChecksListController::canCreate()
{
    return permissionAllows(QStringLiteral("bankChecksList"), QStringLiteral("create"));
}

ChequeBookDraft *BankChecksListController::newDraft(QObject *owner) const
{
    auto *draft = new ChequeBookDraft(owner);
    // Set for new books only; editDraft() leaves it alone and updateBody() does not send it.
    draft->openDate = CalendarPrefs::toApiDate(QDate::currentDate());
    return draft;
}

ChequeBookDraft *BankChecksListController::editDraft(const QVariantMap &row, QObject *owner) const
{
    const std::optional<qint64> id = systemInt(row.value(QStringLiteral("id")));
    // Without an id there is no book to address, so the caller gets null and must test for it;
    // saveDraft() accepts null and answers false.
    if (!id)
        return nullptr;
    auto *draft = new ChequeBookDraft(owner);
    draft->id = id;
    draft->bankAid = systemInt(row.value(QStringLiteral("bankAid")));
    // The numbers go in as text because the draft holds input fields; they are read back as counts
    // when the body is built.
    draft->startFrom()->setText(systemStr(row.value(QStringLiteral("startFrom"))));
    draft->pageCount()->setText(systemStr(row.value(QStringLiteral("pageCount"))));
    return draft;
}

// create() has already checked the account and both numbers, so the null cases do not arise on
// that path. A new book starts with 0 sheets used.
QVariantMap BankChecksListController::createBody(const ChequeBookDraft &draft)
{
    return {{QStringLiteral("brid"), ServerConnection::brid()},
            {QStringLiteral("bankAid"), draft.bankAid ? QVariant(*draft.bankAid) : QVariant()},
            {QStringLiteral("startFrom"), chequeCountOrNull(draft.startFrom())},
            {QStringLiteral("pageCount"), chequeCountOrNull(draft.pageCount())},
            {QStringLiteral("openDate"), draft.openDate},
            {QStringLiteral("finished"), 0}};
}

QVariantMap BankChecksListController::updateBody(const ChequeBookDraft &draft)
{
    // The server checks what the edit sends: unreadable numbers go as null.
    return {{QStringLiteral("bankAid"), draft.bankAid ? QVariant(*draft.bankAid) : QVariant()},
            {QStringLiteral("startFrom"), chequeCountOrNull(draft.startFrom())},
            {QStringLiteral("pageCount"), chequeCountOrNull(draft.pageCount())}};
}

// True means the write succeeded; false covers a missing draft, a write already running, rejected
// input and a failed request.
QCoro::Task<bool> BankChecksListController::saveDraft(ChequeBookDraft *draft)
{
    if (!draft)
        co_return false;
    if (draft->isNew())
        co_return co_await create(draft);
    co_return co_await update(draft);
}

QCoro::Task<bool> BankChecksListController::create(ChequeBookDraft *draft)
{
    // Stops a second tap from sending the same book twice while the first request is under way.
    if (saving())
        co_return false;
    const AppLocalizations &loc = AppLocalizations::of();
    if (!draft->bankAid) {
        Utils::showSnackBar(loc.homeBankAccount(), SnackBarType::error);
        co_return false;
    }
    if (!ChequeBookDraft::readCount(draft->startFrom()) || !ChequeBookDraft::readCount(draft->pageCount())) {
        Utils::showSnackBar(loc.homeCreateFailed(), SnackBarType::error);
        co_return false;
    }
    // Built before the request and copied into the lambda, so sending does not read the draft,
    // whose sheet may be closed by then.
    const QVariantMap body = createBody(*draft);
    // The empty text makes write() show the general "created" message instead of one of its own.
    QCoro::Task<bool> writing = write(draft, [body] { return ServerConnection::system()->post(kChequeBooksPath, body); },
                                      QString());
    co_return co_await std::move(writing);
}

QCoro::Task<bool> BankChecksListController::update(ChequeBookDraft *draft)
{
    if (saving())
        co_return false;
    const QVariantMap body = updateBody(*draft);
    // Needs a draft with an id: the optional is dereferenced unchecked. saveDraft() sends only
    // drafts here that are not new.
    const QString path = ApiEndpoints::chequeBookById(*draft->id);
    QCoro::Task<bool> writing =
        write(draft, [path, body] { return ServerConnection::system()->put(path, body); }, AppLocalizations::of().infoUpdated());
    co_return co_await std::move(writing);
}

// The common path of all four changes. The draft may be null, as it is for finishing and deleting,
// which have no sheet open. An empty success text selects the message for a created book.
QCoro::Task<bool> BankChecksListController::write(ChequeBookDraft *draft, WritePath::Send send, QString success)
{
    QPointer<BankChecksListController> self(this);
    // The sheet can close and take its draft along while the request runs, so it is tested
    // separately from the controller.
    QPointer<ChequeBookDraft> sheet(draft);
    // An open sheet shows the path's busy state.
    QMetaObject::Connection follow;
    if (draft)
        follow = connect(m_writes, &WritePath::changed, draft, &ChequeBookDraft::changed);
    WritePath::Write write;
    write.send = std::move(send);
    write.fallback = AppLocalizations::of().homeCreateFailed();
    // The books read again: the user sees whether it went.
    write.lookUp = [this] { return WritePath::shownAfter(search()); };
    QCoro::Task<std::optional<QVariant>> request = m_writes->runShown(std::move(write));
    const std::optional<QVariant> answer = co_await std::move(request);
    if (!self)
        co_return false;
    // Undone after each write, or every further write on the same draft would add another
    // connection. For a null draft the connection is empty and this does nothing. The signal after
    // it lets the sheet show that the write has ended.
    disconnect(follow);
    if (sheet)
        emit sheet->changed();
    // Without an answer there is no success message and no new search from here, and a caller's
    // sheet can stay open with its input.
    if (!answer)
        co_return false;
    if (success.isEmpty())
        BanksScope::showCreated(AppLocalizations::of());
    else
        Utils::showSnackBar(success, SnackBarType::success);
    // Not awaited, so the caller learns of the success at once and the list refreshes behind it.
    fireAndForget(search());
    co_return true;
}

QCoro::Task<void> BankChecksListController::markFinished(QVariantMap row)
{
    // The id is read before the question is asked, so a list that reloads meanwhile does not
    // change which book is meant.
    const qint64 id = storedChequeBookId(row);
    if (id == 0 || saving())
        co_return;
    QPointer<BankChecksListController> self(this);
    const AppLocalizations &loc = AppLocalizations::of();
    QCoro::Task<bool> asked = systemConfirm(loc.bkMarkFinished(), loc.bkConfirmFinished());
    const bool confirmed = co_await std::move(asked);
    // The controller may be gone by the time the user answers; a refusal ends here without any
    // request.
    if (!self || !confirmed)
        co_return;
    const QString path = ApiEndpoints::chequeBookMarkFinished(id);
    QCoro::Task<bool> writing = write(nullptr, [path] { return ServerConnection::system()->patch(path, QVariantMap()); },
                                      AppLocalizations::of().dcOkSuccess());
    co_await std::move(writing);
}

// Follows the same steps as markFinished(): read the id, ask, then write without a draft. The row
// disappears with the search that write() starts after success, not before.
QCoro::Task<void> BankChecksListController::deleteRow(QVariantMap row)
{
    const qint64 id = storedChequeBookId(row);
    if (id == 0 || saving())
        co_return;
    QPointer<BankChecksListController> self(this);
    const AppLocalizations &texts = AppLocalizations::of();
    QCoro::Task<bool> asked = systemConfirm(texts.confirm(), texts.bkChequeBookDeleteConfirm());
    const bool confirmed = co_await std::move(asked);
    if (!self || !confirmed)
        co_return;
    const QString path = ApiEndpoints::chequeBookById(id);
    QCoro::Task<bool> writing = write(nullptr, [path] { return ServerConnection::system()->delete_(path); },
                                      AppLocalizations::of().bkChequeBookDeleted());
    co_await std::move(writing);
}
