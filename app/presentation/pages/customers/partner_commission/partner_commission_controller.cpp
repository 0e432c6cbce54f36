/*
 * Holds the state of the partner commission voucher and plugs it into the shared voucher form. The
 * start comes from a line id, a record or a prefill; addLine then moves the entry fields into one
 * of two lists, payments or receipts. On the wire both lists are one, split again by each line's
 * isPaidToParty, while a draft keeps them apart. The period in the body comes from
 * confirmBeforeSend, which therefore has to run before body is used for a save.
 */
#include "presentation/pages/customers/partner_commission/partner_commission_controller.h"

#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/cash_cheque/cash_cheque_scope.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/voucher/voucher_draft.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/lookups/lookups.h"
#include "presentation/shared/report/report_kit.h"
#include "presentation/shared/register/voucher_types.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/shared/trades/trades_shared.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/typed_number.h"
#include "presentation/widgets/utils.h"
#include "utils/download_manager.h"

const QString PartnerCommissionController::kResource = QStringLiteral("commissionDocument");

namespace {
VoucherFormKind commissionKind()
{
    VoucherFormKind kind = VoucherFormKind::of(VoucherTypes::commissionShare, PartnerCommissionController::kResource,
                                               QStringLiteral("/party-commis"), &ApiEndpoints::partyCommisById,
                                               QStringLiteral("PartnerCommission"));
    // A saved voucher is shown as the server keeps it; with open-new on a
    // new one follows, whether the voucher was created or changed.
    kind.reloadsAfterSave = true;
    kind.opensNewAfterUpdate = true;
    return kind;
}

const QString kDraftPayments = QStringLiteral("payments");
const QString kDraftReceives = QStringLiteral("receives");

QVariantList linesValue(const QList<CommissionLine> &lines)
{
    QVariantList out;
    for (const CommissionLine &line : lines)
        out << line.toJson();
    return out;
}

// The reverse of linesValue, used for server records and drafts alike; the order of the rows is
// kept.
QList<CommissionLine> linesOf(const QVariant &value)
{
    QList<CommissionLine> out;
    for (const QVariantMap &row : systemNormalizeMapList(value))
        out << CommissionLine::fromJson(row);
    return out;
}
} // namespace

PartnerCommissionController::PartnerCommissionController(std::optional<qint64> number, std::optional<qint64> lineId,
                                                         std::optional<QVariantMap> prefill, QObject *parent)
    : VoucherFormController(commissionKind(), number, parent)
    , m_lineId(lineId)
    , m_prefill(std::move(prefill))
    , m_accountLocked(new FlagController(false, this))
    , m_description(new TextController(this))
    , m_amount(new TextController(this))
    , m_remark(new TextController(this))
{
    // A change of the lock is passed on as a change of the controller, so views listening to it
    // redraw the account field too.
    connect(m_accountLocked, &FlagController::valueChanged, this, &PartnerCommissionController::changed);
}

void PartnerCommissionController::onInit()
{
    // Date and time are set before the base class starts, so that whatever it starts finds them
    // filled.
    m_date = today();
    m_time = tradeNowApiTime();
    VoucherFormController::onInit();
}

bool PartnerCommissionController::accountLocked() const
{
    return m_accountLocked && m_accountLocked->value();
}

// Gives nothing while the accounts are not loaded, when no account is chosen, or when the chosen
// id is not in the list.
std::optional<QString> PartnerCommissionController::accountName() const
{
    if (const std::optional<LookupItem> item = DebtorsScope::findLookup(m_accounts, m_aid))
        return item->label;
    return std::nullopt;
}

// A locked account ignores the user's choice. Records, prefills and drafts write m_aid directly
// and so are not held back by the lock.
void PartnerCommissionController::setAid(std::optional<qint64> aid)
{
    if (accountLocked())
        return;
    m_aid = aid;
    notify();
}

void PartnerCommissionController::setDate(const QString &apiDate)
{
    m_date = apiDate;
    notify();
}

void PartnerCommissionController::setTime(const QString &time)
{
    m_time = time;
    notify();
}

void PartnerCommissionController::setLineType(qint64 type)
{
    m_lineType = type;
    notify();
}

void PartnerCommissionController::setLineCurrency(std::optional<qint64> cry)
{
    m_lineCurrency = cry;
    notify();
}

// Prefers the base currency, then the first loaded one. With no base currency and a list of ids 4
// and 7 it gives 4; with an empty list it gives nothing, and addLine refuses the line until a
// currency is chosen.
std::optional<qint64> PartnerCommissionController::defaultCurrency() const
{
    if (const std::optional<qint64> base = TradesScope::baseCurrencyId())
        return base;
    return m_currencies.isEmpty() ? std::nullopt : std::optional<qint64>(m_currencies.first().id);
}

QCoro::Task<void> PartnerCommissionController::loadLookups()
{
    QPointer<PartnerCommissionController> self(this);
    // All go out before the first wait: a lookup started later would not
    // report its failure to the form's banner.
    QCoro::Task<qint64> period = ReportKit::refreshPeriodId();
    QCoro::Task<QList<LookupItem>> currencies = Lookups::loadCurrencies();
    QCoro::Task<QList<LookupItem>> accounts = Lookups::loadAccounts();
    co_await std::move(period);
    QList<LookupItem> currencyItems = co_await std::move(currencies);
    QList<LookupItem> accountItems = co_await std::move(accounts);
    // The form can be closed during any of the waits, so members are touched only after this
    // check; until then the results stay in locals.
    if (!self)
        co_return;
    m_currencies = std::move(currencyItems);
    m_accounts = std::move(accountItems);
    // A currency chosen or restored while the lookups were loading is kept.
    if (!m_lineCurrency)
        m_lineCurrency = defaultCurrency();
}

void PartnerCommissionController::lookupsReloaded()
{
    if (!m_lineCurrency)
        m_lineCurrency = defaultCurrency();
}

std::optional<QString> PartnerCommissionController::startPath() const
{
    // A line of the voucher names it before its number.
    if (m_lineId && *m_lineId > 0)
        return ApiEndpoints::partyCommisByLine(*m_lineId);
    // Without a line id, or with one of 0 or less, there is no special path to start from.
    return std::nullopt;
}

void PartnerCommissionController::startNew()
{
    applyPrefill();
}

// Only what the prefill really holds is applied: a missing account or an empty description leaves
// the present value as it is.
void PartnerCommissionController::applyPrefill()
{
    if (!m_prefill)
        return;
    if (const std::optional<qint64> aid = systemInt(m_prefill->value(QStringLiteral("aid"))))
        m_aid = aid;
    const QString description = systemStr(m_prefill->value(QStringLiteral("description")));
    if (!description.isEmpty())
        m_description->setText(description);
}

// Replaces the whole form with the given record. Both line lists are emptied first, since the loop
// appends and a second load would otherwise double the lines.
void PartnerCommissionController::applyRecord(const QVariantMap &record)
{
    static const QStringList dateKeys{QStringLiteral("date"), QStringLiteral("datetime")};
    static const QStringList lineKeys{QStringLiteral("partyCommisLine"), QStringLiteral("lines")};
    m_genSanad = systemInt(record.value(QStringLiteral("genSanad")));
    m_aid = systemInt(record.value(QStringLiteral("aid")));
    m_description->setText(systemStr(record.value(QStringLiteral("description"))));
    const QString date = systemStr(systemFirstPresent(record, dateKeys));
    // Keeps the date part of a longer stamp: 2024-05-01T08:30:00 becomes 2024-05-01. An empty date
    // falls back to today, as an empty time does to the present time.
    m_date = date.isEmpty() ? today() : date.left(10);
    const QString time = systemStr(record.value(QStringLiteral("time")));
    m_time = time.isEmpty() ? tradeNowApiTime() : time;
    m_payments.clear();
    m_receives.clear();
    // Splits the record's single list by direction: lines flagged true, false, true give two
    // payments and one receipt, each side in the record's order.
    for (const CommissionLine &line : linesOf(systemFirstPresent(record, lineKeys)))
        (line.isPaidToParty ? m_payments : m_receives).append(line);
    clearLineForm();
}

void PartnerCommissionController::clearFields()
{
    m_genSanad.reset();
    // A locked account survives the clearing, so the next voucher starts with the same account.
    if (!accountLocked())
        m_aid.reset();
    m_description->clear();
    m_payments.clear();
    m_receives.clear();
    clearLineForm();
    m_date = today();
    m_time = tradeNowApiTime();
}

// The line type is left alone, so several lines of one kind can be entered in a row. This also
// sends the change notice for callers such as addLine and applyRecord, which send none themselves.
void PartnerCommissionController::clearLineForm()
{
    m_amount->clear();
    m_remark->clear();
    m_lineCurrency = defaultCurrency();
    notify();
}

// Checks the typed line and files it under payments or receipts. With type 1, amount 250 and
// currency 3, a line of 250 in currency 3 with isPaidToParty false goes to the receipts and the
// entry fields are cleared. A refused line leaves the fields as typed.
void PartnerCommissionController::addLine()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QString typed = m_amount->text();
    const std::optional<double> read = readTypedNumber(typed);
    // Unreadable text is refused as such, never taken as 0 or a shorter number.
    if (!read && !typed.trimmed().isEmpty()) {
        Utils::showSnackBar(loc.numberUnreadable(loc.homeAmount()), SnackBarType::error);
        return;
    }
    // A blank field gives 0 here and is refused below. The test is written as not greater than 0
    // so that a NaN is refused along with zero and negative amounts.
    const double amount = read.value_or(0.0);
    if (!(amount > 0) || !m_lineCurrency) {
        Utils::showSnackBar(loc.pcLineRequired(), SnackBarType::error);
        return;
    }
    const bool paid = m_lineType == 0;
    (paid ? m_payments : m_receives).append(CommissionLine{amount, *m_lineCurrency, m_remark->text().trimmed(), paid});
    clearLineForm();
}

// The index counts within the payments alone, not within the joined list that body sends. One out
// of range is ignored.
void PartnerCommissionController::removePayment(int index)
{
    if (index < 0 || index >= m_payments.size())
        return;
    m_payments.removeAt(index);
    notify();
}

void PartnerCommissionController::removeReceive(int index)
{
    if (index < 0 || index >= m_receives.size())
        return;
    m_receives.removeAt(index);
    notify();
}

// Two payments and one receipt give three entries in lines, each with its own isPaidToParty flag,
// which is how applyRecord can tell them apart later. A missing account is written as an explicit
// null, so the key is still there.
QVariantMap PartnerCommissionController::body() const
{
    // Payments go first, then receipts.
    return {
        {QStringLiteral("period"), m_period},
        {QStringLiteral("brid"), ServerConnection::brid()},
        {QStringLiteral("aid"), m_aid ? QVariant(*m_aid) : QVariant::fromValue(nullptr)},
        {QStringLiteral("description"), m_description->text().trimmed()},
        {QStringLiteral("date"), m_date},
        {QStringLiteral("time"), m_time},
        {QStringLiteral("locked"), 0},
        {QStringLiteral("lines"), linesValue(m_payments) + linesValue(m_receives)},
    };
}

// Returns the message for the first failed check, or nothing when the voucher may be sent. The
// account is checked before the lines, and for a missing one the message is just the field's
// label.
std::optional<QString> PartnerCommissionController::validate() const
{
    const AppLocalizations &loc = AppLocalizations::of();
    if (!m_aid)
        return loc.homeAccount();
    if (m_payments.isEmpty() && m_receives.isEmpty())
        return loc.pcMinOneLine();
    return std::nullopt;
}

void PartnerCommissionController::showSaveRefusal(const QString &message, bool invalid)
{
    // A failed check speaks in a snack bar; a refusal on the error line.
    if (invalid)
        Utils::showSnackBar(message, SnackBarType::error);
    else
        setErrorText(message);
}

// Puts no question to the user: it fetches the period that body will send. If the controller is
// deleted during the wait it answers false, which must come before m_period is written.
QCoro::Task<bool> PartnerCommissionController::confirmBeforeSend()
{
    QPointer<PartnerCommissionController> self(this);
    QCoro::Task<qint64> refreshing = ReportKit::refreshPeriodId();
    const qint64 period = co_await std::move(refreshing);
    if (!self)
        co_return false;
    m_period = period;
    co_return true;
}

// The two lists are stored under separate keys, and the half-made line's type and currency are
// kept with them. The texts of the description, amount and remark are not among these values.
QVariantMap PartnerCommissionController::draftValues() const
{
    return {{QStringLiteral("aid"), VoucherDraft::idValue(m_aid)},
            {QStringLiteral("date"), m_date},
            {QStringLiteral("time"), m_time},
            {QStringLiteral("lineType"), m_lineType},
            {QStringLiteral("lineCurrency"), VoucherDraft::idValue(m_lineCurrency)},
            {kDraftPayments, linesValue(m_payments)},
            {kDraftReceives, linesValue(m_receives)}};
}

void PartnerCommissionController::restoreDraftValues(const QVariantMap &values)
{
    m_aid = VoucherDraft::idOf(values, QStringLiteral("aid"));
    m_date = systemStr(values.value(QStringLiteral("date")));
    m_time = systemStr(values.value(QStringLiteral("time")));
    m_lineType = systemInt(values.value(QStringLiteral("lineType"))).value_or(0);
    // A draft without a line currency leaves the present one, often the default, in place, whereas
    // the account is taken from the draft even when it is empty.
    if (const std::optional<qint64> cry = VoucherDraft::idOf(values, QStringLiteral("lineCurrency")))
        m_lineCurrency = cry;
    m_payments = linesOf(values.value(kDraftPayments));
    m_receives = linesOf(values.value(kDraftReceives));
}

// Printing needs the id of a saved voucher; without one the user gets a message and nothing is
// downloaded.
QCoro::Task<void> PartnerCommissionController::printVoucher()
{
    const std::optional<qint64> voucher = id();
    if (!voucher) {
        Utils::showSnackBar(AppLocalizations::of().bkVoucherNo(), SnackBarType::error);
        co_return;
    }
    const qint64 voucherId = *voucher;
    QCoro::Task<void> printing = runPrint([voucherId]() -> QCoro::Task<void> {
        const AppLocalizations &loc = AppLocalizations::of();
        // The captured id is used up before the first wait. What follows relies on the coroutine's
        // own locals, so neither the lambda nor the controller has to be there when the download
        // ends.
        const QString path = ApiEndpoints::partyCommisPrint(voucherId);
        const QString name = QStringLiteral("party_commis_") + QString::number(voucherId);
        QCoro::Task<std::optional<QString>> download = DownloadManager::downloadPrintPage(path, name);
        const std::optional<QString> file = co_await std::move(download);
        QCoro::Task<void> sharing = Utils::shareExport(file, loc);
        co_await std::move(sharing);
    });
    co_await std::move(printing);
}
