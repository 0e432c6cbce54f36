/*
 * Loads the bank accounts, searches the books of the chosen one and flattens the answer into the
 * rows a list can show. Two values steer this: m_bankAid goes into the search body, and
 * m_expandedBookId decides which book is followed by its leaves. Every answered search and every
 * toggle runs rebuildEntries(), which replaces the rows of m_entries. Actions on a book or leaf
 * are dispatched by their string id; those that change a status go through _patch(), which
 * searches again after success, so the rows come from a new answer instead of being edited in
 * place.
 */
#include "presentation/pages/cash_cheque/checkbook_status/checkbook_status_controller.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "l10n/app_localizations.h"
#include "presentation/route_names/banks_route_names.h"
#include "presentation/route_names/cash_cheque_route_names.h"
#include "presentation/pages/cash_cheque/common/cc_cheque_register_controller.h"
#include "presentation/shared/banks/banks_shared.h"
#include "presentation/shared/cash_cheque/cash_cheque_scope.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/list/server_list_model.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"

#include <QDebug>
#include <QPointer>

#include <exception>

namespace {
const QString kBookResource = QStringLiteral("checkbookStatus");
} // namespace

CheckbookStatusController::CheckbookStatusController(QObject *parent)
    : RegisterController(parent)
    , m_entries(new RowListModel<Entry>(this))
{
    // The rows follow each answer of the search. The open book's id is kept across answers, so a
    // book that comes back after a reload is still open.
    connect(list(), &ServerListModel::answered, this, &CheckbookStatusController::rebuildEntries);
}

CheckbookStatusController::~CheckbookStatusController() = default;

void CheckbookStatusController::chooseBankAccount(std::optional<qint64> aid)
{
    // Must be set before search() starts, since searchBody() reads it.
    m_bankAid = aid;
    emit changed();
    fireAndForget(search());
}

void CheckbookStatusController::toggleBook(const QVariantMap &book)
{
    const std::optional<qint64> id = bookId(book);
    // With book 7 open, a tap on 7 closes it and a tap on 9 opens 9 in its place, so at most one
    // id is open. A book without a readable id closes whatever was open.
    m_expandedBookId = (id && m_expandedBookId == id) ? std::nullopt : id;
    // The rows are rebuilt before the signal, so a listener finds entries() and expandedBookId()
    // already in step.
    rebuildEntries();
    emit changed();
}

// Books 4 and 7, with 7 open and holding two leaves, become four rows: book 4, book 7, leaf, leaf.
void CheckbookStatusController::rebuildEntries()
{
    QList<Entry> rows;
    for (const QVariantMap &book : books()) {
        rows << Entry{Entry::Kind::book, book, {}};
        const std::optional<qint64> id = bookId(book);
        // The test for a missing id is needed: two empty optionals compare equal, so without it a
        // book with no id would count as open whenever nothing is expanded.
        if (!id || id != m_expandedBookId)
            continue;
        for (const QVariantMap &leaf : sheetsOf(book))
            rows << Entry{Entry::Kind::leaf, book, leaf};
    }
    m_entries->setRows(std::move(rows));
}

QString CheckbookStatusController::searchPath() const
{
    return QStringLiteral("/cheque-books/search");
}

QVariantMap CheckbookStatusController::searchBody() const
{
    // Without a chosen account the key stays in the body with an invalid QVariant instead of being
    // left out.
    return {{QStringLiteral("bankAid"), m_bankAid ? QVariant(*m_bankAid) : QVariant()}};
}

void CheckbookStatusController::onInit()
{
    PageController::onInit();
    fireAndForget(bootstrap());
}

// Fetches the account choices and then runs the first search. The controller may be destroyed
// while the coroutine is suspended, so self is tested after the await, in the error path too,
// before any member is touched.
QCoro::Task<void> CheckbookStatusController::bootstrap()
{
    QPointer<CheckbookStatusController> self(this);
    setLoading(true);
    try {
        const QList<BankAccountRow> banks = co_await BanksScope::loadBanks();
        if (!self)
            co_return;
        m_bankAccounts = BanksScope::bankLookupItems(banks);
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        const QString text = QString::fromUtf8(error.what());
        qDebug().noquote() << QStringLiteral("CheckbookStatus bootstrap failed: ") + text;
        setError(text);
    }
    if (!self)
        co_return;
    // Reached after success and failure alike, so the loading state ends either way. The search is
    // skipped when an error text is set, which keeps the message of a failed account load in
    // place.
    setLoading(false);
    if (error().isEmpty())
        co_await search();
}

QList<QVariantMap> CheckbookStatusController::sheetsOf(const QVariantMap &book)
{
    return systemNormalizeMapList(book.value(QStringLiteral("cheques")));
}

bool CheckbookStatusController::isFinished(const QVariantMap &book)
{
    // A real boolean is taken as it is; otherwise any number but 0 means finished, and a value
    // that systemInt cannot read counts as 0, so as not finished.
    const QVariant value = book.value(QStringLiteral("finished"));
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    return systemInt(value).value_or(0) != 0;
}

std::optional<qint64> CheckbookStatusController::bookId(const QVariantMap &book)
{
    return systemInt(book.value(QStringLiteral("id")));
}

std::optional<qint64> CheckbookStatusController::leafNumber(const QVariantMap &leaf)
{
    const QVariant number = leaf.value(QStringLiteral("chequeNumber"));
    return systemInt(number.isNull() ? leaf.value(QStringLiteral("id")) : number);
}

QString CheckbookStatusController::leafNumberText(const QVariantMap &leaf)
{
    const QVariant number = leaf.value(QStringLiteral("chequeNumber"));
    return systemStr(number.isNull() ? leaf.value(QStringLiteral("id")) : number);
}

qint64 CheckbookStatusController::leafState(const QVariantMap &leaf)
{
    // An unreadable state falls back to 0, the state in which leafActions() offers to cancel the
    // leaf.
    return systemInt(leaf.value(QStringLiteral("issuedStatus"))).value_or(0);
}

QString CheckbookStatusController::leafLabel(qint64 state)
{
    return CashChequeScope::sheetIssuedLabel(AppLocalizations::of(), state);
}

// A cheque number stands beside words, which keep a line's digits as they
// are when it is drawn: it takes the language's digits here.
QString CheckbookStatusController::bookSubtitle(const QVariantMap &book)
{
    const AppLocalizations &loc = AppLocalizations::of();
    // The count is the number of leaves carried by the row itself, not a separate figure from the
    // server.
    return labelledNumber(loc.ccSheets(), sheetsOf(book).size()) + itemSeparator() + loc.bkStartFrom()
        + QLatin1Char(' ') + figureInLocaleDigits(systemStr(book.value(QStringLiteral("startFrom"))));
}

QString CheckbookStatusController::leafTitle(const QVariantMap &leaf)
{
    return AppLocalizations::of().homeChequeNumber() + QStringLiteral(": ")
        + figureInLocaleDigits(leafNumberText(leaf));
}

QString CheckbookStatusController::leafHeader(const QVariantMap &leaf)
{
    return AppLocalizations::of().homeChequeNumber() + QLatin1Char(' ') + figureInLocaleDigits(leafNumberText(leaf))
        + itemSeparator() + leafLabel(leafState(leaf));
}

QString CheckbookStatusController::leafAmount(const QVariantMap &leaf)
{
    // A missing or unreadable amount is shown as zero, so the line keeps its shape.
    const QVariant amount = systemNum(leaf.value(QStringLiteral("amount")));
    return moneyText(amount.isValid() ? amount.toDouble() : 0.0) + QLatin1Char(' ')
        + systemStr(leaf.value(QStringLiteral("crySymbol")));
}

// Yields at most one action: a finished book can be reopened, an unfinished one finished, each
// under its own permission. Without that permission the result is empty and the card gets no
// button.
std::optional<CcSheetAction> CheckbookStatusController::bookAction(const QVariantMap &book)
{
    const AppLocalizations &loc = AppLocalizations::of();
    if (isFinished(book)) {
        if (permissionAllows(kBookResource, QStringLiteral("unfinishedCheque")))
            return CcSheetAction{QStringLiteral("unfinish"), loc.ccUnfinishBook(), QStringLiteral("lock_open")};
    } else if (permissionAllows(kBookResource, QStringLiteral("finishedCheque"))) {
        return CcSheetAction{QStringLiteral("finish"), loc.ccFinishBook(), QStringLiteral("done_all")};
    }
    return std::nullopt;
}

// Cancelling needs state 0 and restoring needs state 3, so the two never appear together. The
// voucher entry depends on a readable payChequeId and not on the state: with all permissions, a
// leaf in state 3 with payChequeId 41 offers restore and voucher.
QList<CcSheetAction> CheckbookStatusController::leafActions(const QVariantMap &leaf)
{
    const AppLocalizations &loc = AppLocalizations::of();
    const qint64 state = leafState(leaf);
    QList<CcSheetAction> actions;
    if (state == 0 && permissionAllows(kBookResource, QStringLiteral("cancelCheque")))
        actions << CcSheetAction{QStringLiteral("cancel"), loc.ccCancelSheet(), QStringLiteral("cancel")};
    if (state == 3 && permissionAllows(kBookResource, QStringLiteral("uncancelCheque")))
        actions << CcSheetAction{QStringLiteral("restore"), loc.ccUncancelSheet(), QStringLiteral("restore")};
    if (permissionAllows(kBookResource, QStringLiteral("viewCheque"))
        && systemInt(leaf.value(QStringLiteral("payChequeId"))))
        actions << CcSheetAction{QStringLiteral("voucher"), loc.ccOpenVoucher(), QStringLiteral("open_in_new")};
    return actions;
}

bool CheckbookStatusController::canOpenBankChecks()
{
    return permissionAllows(QStringLiteral("bankChecksList"), QStringLiteral("menu"));
}

// The ids are those set by bookAction(); any other id does nothing. The arguments are taken by
// value because a coroutine keeps its own copies over a suspension, while references could outlive
// what they point to.
QCoro::Task<void> CheckbookStatusController::runBookAction(QVariantMap book, QString actionId)
{
    if (actionId == QLatin1String("finish"))
        co_await finishBook(book);
    else if (actionId == QLatin1String("unfinish"))
        co_await unfinishBook(book);
}

// The counterpart of leafActions() and its three ids. Opening the voucher is not awaited; it
// starts its own navigation and this coroutine ends.
QCoro::Task<void> CheckbookStatusController::runLeafAction(QVariantMap book, QVariantMap leaf, QString actionId)
{
    if (actionId == QLatin1String("cancel"))
        co_await cancelSheet(book, leaf);
    else if (actionId == QLatin1String("restore"))
        co_await uncancelSheet(book, leaf);
    else if (actionId == QLatin1String("voucher"))
        openVoucher(leaf);
}

// The request needs both the book's id and the leaf's number, for example 12 and 305; if either is
// missing nothing is sent.
QCoro::Task<void> CheckbookStatusController::cancelSheet(QVariantMap book, QVariantMap leaf)
{
    const std::optional<qint64> id = bookId(book);
    const std::optional<qint64> number = leafNumber(leaf);
    if (id && number)
        co_await _patch(ApiEndpoints::chequeBookCancelSheet(*id, *number));
}

QCoro::Task<void> CheckbookStatusController::uncancelSheet(QVariantMap book, QVariantMap leaf)
{
    const std::optional<qint64> id = bookId(book);
    const std::optional<qint64> number = leafNumber(leaf);
    if (id && number)
        co_await _patch(ApiEndpoints::chequeBookUncancelSheet(*id, *number));
}

QCoro::Task<void> CheckbookStatusController::finishBook(QVariantMap book)
{
    QPointer<CheckbookStatusController> self(this);
    const std::optional<qint64> id = bookId(book);
    if (!id)
        co_return;
    const AppLocalizations &loc = AppLocalizations::of();
    const QString title = loc.ccFinishBook();
    const QString message = loc.bkConfirmFinished();
    // The wait lasts until the user answers, and the controller may be gone by then, so self is
    // tested together with the answer.
    const bool yes = co_await systemConfirm(title, message);
    if (!yes || !self)
        co_return;
    co_await _patch(ApiEndpoints::chequeBookMarkFinished(*id));
}

QCoro::Task<void> CheckbookStatusController::unfinishBook(QVariantMap book)
{
    const std::optional<qint64> id = bookId(book);
    if (id)
        co_await _patch(ApiEndpoints::chequeBookMarkNotFinished(*id));
}

// The shared end of the four status changes, which send an empty body because the path alone names
// the change. Only a successful patch reloads; after a failure the rows stay as last loaded.
QCoro::Task<void> CheckbookStatusController::_patch(QString path)
{
    QPointer<CheckbookStatusController> self(this);
    QVariantMap noBody;
    const bool taken = co_await ccPatchAndReport(this, std::move(path), std::move(noBody));
    if (taken && self)
        co_await search();
}

void CheckbookStatusController::openVoucher(const QVariantMap &leaf)
{
    const std::optional<qint64> voucher = systemInt(leaf.value(QStringLiteral("payChequeId")));
    // The qualified name is required: this class's own openVoucher(leaf) hides the base overload
    // that takes a route and arguments.
    if (voucher)
        fireAndForget(RegisterController::openVoucher(CashChequeRoutes::payCheque,
                                                      {{QStringLiteral("number"), *voucher}}));
}

void CheckbookStatusController::openBankChecks()
{
    fireAndForget(RegisterController::openVoucher(BanksRoutes::bankChecks, {}));
}
