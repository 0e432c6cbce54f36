/*
 * Holds one journal voucher while it is entered, loaded, checked, copied and printed. The rows in
 * m_lines are the centre: addOrUpdateLine moves the row form into them, the totals are summed from
 * them, and body turns them into the request. The base class calls the overrides here: applyRecord
 * and clearFields set the fields, validate says whether the voucher may be saved, and the draft
 * pair writes and restores the state. m_editIndex ties the row form to one row, so code that
 * changes the list has to keep the index in step.
 */
#include "presentation/pages/journal/journal_voucher/journal_voucher_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/cash_cheque/cash_cheque_scope.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/voucher/voucher_draft.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/lookups/lookups.h"
#include "presentation/shared/money/money_text.h"
#include "presentation/shared/report/report_kit.h"
#include "presentation/shared/register/voucher_types.h"
#include "presentation/shared/trades/trades_shared.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/typed_number.h"
#include "presentation/widgets/utils.h"

#include <cmath>

// The page also uses this name for its frame and as the permission key, so a change here reaches
// those too.
const QString JournalVoucherController::kResource = QStringLiteral("dailyDocument");

namespace {
VoucherFormKind journalKind()
{
    VoucherFormKind kind = VoucherFormKind::of(VoucherTypes::journal, JournalVoucherController::kResource,
                                               QStringLiteral("/journals"), &ApiEndpoints::journalById,
                                               QStringLiteral("JournalVoucher"));
    // A route number given as text is refused rather than passed over.
    kind.textArgument = RecordLifeCycle::TextArgument::fails;
    // The saved voucher is shown as the server keeps it; with open-new on a
    // new one follows a change as well as a create.
    kind.reloadsAfterSave = true;
    kind.opensNewAfterUpdate = true;
    return kind;
}

// One constant for writing and reading the draft's rows, so the two sides cannot drift apart.
const QString kDraftLines = QStringLiteral("lines");

QVariantList linesValue(const QList<JournalLine> &lines)
{
    QVariantList out;
    for (const JournalLine &line : lines)
        out << line.toJson();
    return out;
}

// Reads rows from a server record as well as from a draft, so JournalLine::fromJson has to
// understand both the server's rows and what toJson writes.
QList<JournalLine> linesOf(const QVariant &value)
{
    QList<JournalLine> out;
    for (const QVariantMap &row : systemNormalizeMapList(value))
        out << JournalLine::fromJson(row);
    return out;
}

// An amount of the row form: empty text is 0; none when the text does not
// read as a number, so it is refused rather than taken as 0.
std::optional<double> typedAmount(const TextController *field)
{
    // A field that no longer exists counts as empty, and so do spaces alone; both give 0.
    const QString text = field ? field->text().trimmed() : QString();
    if (text.isEmpty())
        return 0.0;
    if (!typedNumberText(text))
        return std::nullopt;
    return readAmountValue(text);
}
} // namespace

// The flags and text controllers are children of this object and are deleted with it. The prefill
// is only stored here; startNew applies it.
JournalVoucherController::JournalVoucherController(std::optional<qint64> number, std::optional<QVariantMap> prefill,
                                                   QObject *parent)
    : VoucherFormController(journalKind(), number, parent)
    , m_prefill(std::move(prefill))
    , m_lockCry(new FlagController(false, this))
    , m_lockAccount(new FlagController(false, this))
    , m_subject(new TextController(this))
    , m_desc(new TextController(this))
    , m_debit(new TextController(this))
    , m_credit(new TextController(this))
    , m_lineDesc(new TextController(this))
{
    // A saved voucher stays on screen unless the clerk asks for a new one.
    setOpenNewAfterSave(false);
    // A flipped lock alters no voucher field, but the page reads the currency lock when it
    // renders, so the flip has to be announced as a change.
    connect(m_lockCry, &FlagController::valueChanged, this, &JournalVoucherController::changed);
    connect(m_lockAccount, &FlagController::valueChanged, this, &JournalVoucherController::changed);
}

void JournalVoucherController::onInit()
{
    // Set before the base class starts its own work, so that work finds a date and a time in
    // place. A loaded record or a restored draft may replace them later.
    m_date = today();
    m_time = tradeNowApiTime();
    VoucherFormController::onInit();
}

// Summed afresh from the rows on each call, so adding, editing or removing a row needs no running
// total to be corrected.
FigureTotal JournalVoucherController::totalDebit() const
{
    FigureTotal sum;
    for (const JournalLine &line : m_lines)
        sum += line.debit;
    return sum;
}

FigureTotal JournalVoucherController::totalCredit() const
{
    FigureTotal sum;
    for (const JournalLine &line : m_lines)
        sum += line.credit;
    return sum;
}

// Sums of doubles rarely meet exactly, so a gap under 0.01 passes: debits of 0.1 and 0.2 against a
// credit of 0.3 balance, and so does 100.005 against 100, while 100.02 against 100 does not. A
// difference that is not a number never balances.
bool JournalVoucherController::isBalanceZero() const
{
    if (totalDebit().marked() || totalCredit().marked())
        return false;
    const double difference = balance();
    return !std::isnan(difference) && std::abs(difference) < 0.01;
}

// Rows are counted from 1 in the message, as in the print: a bad figure at index 2 is reported as
// row 3 with its account. The search stops at the first such row.
std::optional<QString> JournalVoucherController::unreadableLine() const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        const JournalLine &line = m_lines.at(i);
        if (systemIsReadableFigure(line.debit) && systemIsReadableFigure(line.credit))
            continue;
        return AppLocalizations::of().figureNotSent(wholeNumberText(i + 1) + itemSeparator() + accountLabel(line.aid));
    }
    return std::nullopt;
}

// A chosen account counts even with no amount beside it, while spaces alone in a text field do
// not. editLine fills the same form, so a row being edited counts too.
bool JournalVoucherController::hasUnregisteredLine() const
{
    const auto typed = [](const TextController *field) { return field && !field->text().trimmed().isEmpty(); };
    return m_lineAid.has_value() || typed(m_debit) || typed(m_credit) || typed(m_lineDesc);
}

// The digits also stand in until loadLookups has stored the accounts; the page has its rows
// redrawn when the list arrives.
QString JournalVoucherController::accountLabel(qint64 aid) const
{
    if (const std::optional<LookupItem> item = DebtorsScope::findLookup(m_accounts, aid))
        return item->label;
    return QString::number(aid);
}

void JournalVoucherController::setCry(std::optional<qint64> cry)
{
    assign(m_cry, cry);
}

void JournalVoucherController::setSingleDesc(bool on)
{
    assign(m_singleDesc, on);
}

void JournalVoucherController::setIsHidden(bool on)
{
    assign(m_isHidden, on);
}

void JournalVoucherController::setDate(const QString &apiDate)
{
    assign(m_date, apiDate);
}

void JournalVoucherController::setTime(const QString &time)
{
    assign(m_time, time);
}

void JournalVoucherController::setLineAid(std::optional<qint64> aid)
{
    assign(m_lineAid, aid);
}

// The trades base currency comes first, then the first currency loaded. Before the lookups arrive
// there may be neither, which is why loadLookups and lookupsReloaded ask again while m_cry is
// empty.
std::optional<qint64> JournalVoucherController::defaultCurrency() const
{
    if (const std::optional<qint64> base = TradesScope::baseCurrencyId())
        return base;
    return m_currencies.isEmpty() ? std::nullopt : std::optional<qint64>(m_currencies.first().id);
}

QCoro::Task<void> JournalVoucherController::loadLookups()
{
    // The controller can be deleted while the replies are awaited; this pointer then turns null
    // and no member is touched.
    QPointer<JournalVoucherController> self(this);
    // Both go out before the first wait, so either one's failure reaches the banner.
    QCoro::Task<QList<LookupItem>> currencies = Lookups::loadCurrencies();
    QCoro::Task<QList<LookupItem>> accounts = Lookups::loadAccounts();
    QList<LookupItem> currencyItems = co_await std::move(currencies);
    QList<LookupItem> accountItems = co_await std::move(accounts);
    if (!self)
        co_return;
    // The lists are stored only after both waits have succeeded. If either one throws, the
    // previous lists stay as they were.
    m_currencies = std::move(currencyItems);
    m_accounts = std::move(accountItems);
    // Only an empty currency is filled, so one set by a record, the prefill or the clerk is kept.
    if (!m_cry)
        m_cry = defaultCurrency();
}

void JournalVoucherController::lookupsReloaded()
{
    if (!m_cry)
        m_cry = defaultCurrency();
}

void JournalVoucherController::startNew()
{
    // A route number that is not a number leaves the voucher empty: the
    // prefill was meant for another start.
    const VoucherStart start = RecordLifeCycle::startNumber(initialNumber, kind().routeKeys, kind().textArgument);
    if (!start.failed())
        applyPrefill();
}

// Takes the subject, the description and the currency, and nothing else. A value that is missing
// or empty leaves the field as it stands instead of clearing it.
void JournalVoucherController::applyPrefill()
{
    if (!m_prefill)
        return;
    const QString subject = systemStr(m_prefill->value(QStringLiteral("subject")));
    if (!subject.isEmpty())
        m_subject->setText(subject);
    const QString description = systemStr(m_prefill->value(QStringLiteral("description")));
    if (!description.isEmpty())
        m_desc->setText(description);
    if (const std::optional<qint64> cry = systemInt(m_prefill->value(QStringLiteral("cry"))))
        m_cry = cry;
}

// Sets each field from the record, even when its key is missing, so nothing of the voucher shown
// before remains. A record without a currency therefore leaves m_cry empty, and validate refuses a
// save until one is set.
void JournalVoucherController::applyRecord(const QVariantMap &record)
{
    // The server's rows are looked for under these three names; body sends them as "trans".
    static const QStringList lineKeys{QStringLiteral("journalTrans"), QStringLiteral("trans"),
                                      QStringLiteral("journalTransactions")};
    m_genSanad = systemInt(record.value(QStringLiteral("genSanad")));
    m_subject->setText(systemStr(record.value(QStringLiteral("subject"))));
    m_desc->setText(systemStr(record.value(QStringLiteral("description"))));
    m_cry = systemInt(record.value(QStringLiteral("cry")));
    m_singleDesc = systemInt(record.value(QStringLiteral("singleDesc"))) == 1;
    m_isHidden = systemBool(record.value(QStringLiteral("isHidden")));
    const QString date = systemStr(record.value(QStringLiteral("date")));
    // Keeps the date part of a longer stamp: yyyy-MM-ddTHH:mm:ss is cut to its first ten
    // characters, yyyy-MM-dd.
    m_date = date.isEmpty() ? today() : date.left(10);
    const QString time = systemStr(record.value(QStringLiteral("time")));
    m_time = time.isEmpty() ? tradeNowApiTime() : time;
    m_lines = linesOf(systemFirstPresent(record, lineKeys));
    m_attachmentCount = int(systemInt(record.value(QStringLiteral("attachmentCount"))).value_or(0));
    // A value that does not read as 1, or none at all, leaves the voucher unlocked.
    m_locked = systemInt(record.value(QStringLiteral("locked"))) == 1;
    // Comes last: it drops an edit index that pointed into the old rows, and its notify then finds
    // the whole record in place.
    clearLineForm();
}

// The date stays for the next voucher and is filled only when empty, while the time starts again
// from now. With the currency lock on, the current currency stays as well; otherwise the default
// returns.
void JournalVoucherController::clearFields()
{
    m_genSanad.reset();
    m_attachmentCount = 0;
    m_locked = false;
    m_subject->clear();
    m_desc->clear();
    if (!m_lockCry->value())
        m_cry = defaultCurrency();
    m_singleDesc = false;
    m_isHidden = false;
    m_lines.clear();
    clearLineForm();
    if (m_date.isEmpty())
        m_date = today();
    m_time = tradeNowApiTime();
}

// Forgetting the edit index makes the next add append a row instead of overwriting one. With the
// account lock on, the account stays chosen so several rows can be entered for it.
void JournalVoucherController::clearLineForm()
{
    m_editIndex.reset();
    if (!m_lockAccount->value())
        m_lineAid.reset();
    m_debit->clear();
    m_credit->clear();
    m_lineDesc->clear();
    notify();
}

void JournalVoucherController::copyToNew()
{
    if (!id()) {
        Utils::showSnackBar(AppLocalizations::of().bkVoucherNo(), SnackBarType::error);
        return;
    }
    // A voucher still loading or saving is not copied, since its fields may be about to change.
    if (busy())
        return;
    // What the copy keeps; New empties the rest and forgets the voucher's id.
    const QString subject = m_subject->text();
    const QString description = m_desc->text();
    const std::optional<qint64> cry = m_cry;
    const QString date = m_date;
    const QString time = m_time;
    const bool singleDesc = m_singleDesc;
    const bool hidden = m_isHidden;
    // The list is a value of its own, so emptying m_lines leaves these rows untouched.
    const QList<JournalLine> lines = m_lines;
    // Has to run between the saving and the putting back, or it would clear the copied content.
    // The lock, genSanad and the attachment count are not put back, as they belong to the voucher
    // copied from.
    newVoucher();
    m_subject->setText(subject);
    m_desc->setText(description);
    m_cry = cry;
    m_date = date;
    m_time = time;
    m_singleDesc = singleDesc;
    m_isHidden = hidden;
    m_lines = lines;
    notify();
}

// Checks first and changes nothing until all pass, so a refused row stays in the form as typed. A
// debit of 500 with the credit left empty becomes a row of 500 and 0; 500 with 200 is refused, and
// so are two zeros. When neither amount can be read, the debit is the one named.
void JournalVoucherController::addOrUpdateLine()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const std::optional<double> typedDebit = typedAmount(m_debit);
    const std::optional<double> typedCredit = typedAmount(m_credit);
    if (!typedDebit || !typedCredit) {
        const QString field = !typedDebit ? loc.debitLabel() : loc.creditLabel();
        Utils::showSnackBar(loc.numberUnreadable(field), SnackBarType::error);
        return;
    }
    const double debit = *typedDebit;
    const double credit = *typedCredit;
    if (!m_lineAid || (debit == 0 && credit == 0)) {
        Utils::showSnackBar(loc.jvRowRequired(), SnackBarType::error);
        return;
    }
    if (debit > 0 && credit > 0) {
        Utils::showSnackBar(loc.jvOnlyOneAmount(), SnackBarType::error);
        return;
    }
    const JournalLine line{*m_lineAid, debit, credit, m_lineDesc->text().trimmed()};
    // The range is tested again so that an index no longer in the list leads to an append, not to
    // a write outside it.
    if (m_editIndex && *m_editIndex >= 0 && *m_editIndex < m_lines.size())
        m_lines[*m_editIndex] = line;
    else
        m_lines.append(line);
    clearLineForm();
}

// Copies the row into the form and remembers its index. The stored row stays in the list and in
// the totals until addOrUpdateLine overwrites it.
void JournalVoucherController::editLine(int index)
{
    if (index < 0 || index >= m_lines.size())
        return;
    const JournalLine &line = m_lines.at(index);
    m_editIndex = index;
    m_lineAid = line.aid;
    m_debit->setText(jvNumText(line.debit));
    m_credit->setText(jvNumText(line.credit));
    m_lineDesc->setText(line.description);
    notify();
}

// The edit index must follow the rows as they move up: while index 3 is edited, removing index 1
// makes it 2, and removing index 4 leaves it at 3.
void JournalVoucherController::removeLine(int index)
{
    if (index < 0 || index >= m_lines.size())
        return;
    m_lines.removeAt(index);
    // Without this the index would point at the row that moved into the gap, and the next add
    // would overwrite it.
    if (m_editIndex == index) {
        clearLineForm();
        return;
    }
    // The row being edited keeps its place in the form when one before it goes.
    if (m_editIndex && *m_editIndex > index)
        m_editIndex = *m_editIndex - 1;
    notify();
}

// A row goes out with the voucher's description when singleDesc is on or its own is empty. With
// "Rent" on the voucher, a row saying "May" is sent as "May", or as "Rent" under singleDesc. The
// change is made on a copy, so the rows on screen keep their own text.
QVariantMap JournalVoucherController::body() const
{
    const QString description = m_desc->text().trimmed();
    QVariantList trans;
    for (const JournalLine &line : m_lines) {
        JournalLine sent = line;
        if (m_singleDesc || sent.description.isEmpty())
            sent.description = description;
        trans << sent.toJson();
    }
    return {
        {QStringLiteral("period"), 1},
        {QStringLiteral("brid"), ServerConnection::brid()},
        {QStringLiteral("subject"), m_subject->text().trimmed()},
        {QStringLiteral("date"), m_date},
        {QStringLiteral("time"), m_time},
        {QStringLiteral("description"), description},
        {QStringLiteral("singleDesc"), m_singleDesc},
        {QStringLiteral("cry"), m_cry ? QVariant(*m_cry) : QVariant::fromValue(nullptr)},
        {QStringLiteral("isHidden"), m_isHidden},
        {QStringLiteral("trans"), trans},
    };
}

// Returns the first failure only, so the order decides what the clerk reads. The row form comes
// first, so a row typed but never added is not left out of the save unnoticed. Unreadable figures
// come before the balance because they mark a total, which also fails isBalanceZero; checked
// later, the row at fault would never be named.
std::optional<QString> JournalVoucherController::validate() const
{
    const AppLocalizations &loc = AppLocalizations::of();
    if (hasUnregisteredLine())
        return loc.jvUnregisteredLine();
    if (m_subject->text().trimmed().isEmpty())
        return loc.jvSubjectRequired();
    if (!m_cry)
        return loc.homeCurrency();
    if (m_lines.isEmpty())
        return loc.jvMinOneRow();
    if (std::optional<QString> unreadable = unreadableLine())
        return unreadable;
    if (!isBalanceZero())
        return loc.jvBalanceNotZero();
    return std::nullopt;
}

void JournalVoucherController::showSaveRefusal(const QString &message, bool invalid)
{
    // A read-only voucher says so under the form; the lock and the checks in a snack bar.
    if (invalid || (m_locked && !savedWithoutId()))
        Utils::showSnackBar(message, SnackBarType::error);
    else
        setErrorText(message);
}

QString JournalVoucherController::lockedMessage() const
{
    return AppLocalizations::of().jvLockedVoucher();
}

// The keys must match those in restoreDraftValues: one renamed on a single side comes back as off
// or empty, without an error.
QVariantMap JournalVoucherController::draftValues() const
{
    return {{QStringLiteral("cry"), VoucherDraft::idValue(m_cry)},
            {QStringLiteral("singleDesc"), m_singleDesc},
            {QStringLiteral("isHidden"), m_isHidden},
            {QStringLiteral("date"), m_date},
            {QStringLiteral("time"), m_time},
            {QStringLiteral("lineAid"), VoucherDraft::idValue(m_lineAid)},
            {kDraftLines, linesValue(m_lines)}};
}

// A missing currency, date or time keeps the value already set. The two switches, the row form's
// account and the rows are always replaced, so a draft without them turns them off or empties
// them.
void JournalVoucherController::restoreDraftValues(const QVariantMap &values)
{
    if (const std::optional<qint64> cry = VoucherDraft::idOf(values, QStringLiteral("cry")))
        m_cry = cry;
    m_singleDesc = values.value(QStringLiteral("singleDesc")).toBool();
    m_isHidden = values.value(QStringLiteral("isHidden")).toBool();
    const QString date = systemStr(values.value(QStringLiteral("date")));
    if (!date.isEmpty())
        m_date = date;
    const QString time = systemStr(values.value(QStringLiteral("time")));
    if (!time.isEmpty())
        m_time = time;
    m_lineAid = VoucherDraft::idOf(values, QStringLiteral("lineAid"));
    m_lines = linesOf(values.value(kDraftLines));
}

// Voucher 12 with the subject Rent in EUR reads as the caption, then "- 12 - Rent (EUR)" and the
// date in the clerk's calendar. A currency not in the list leaves the brackets empty.
QString JournalVoucherController::printTitle() const
{
    const AppLocalizations &loc = AppLocalizations::of();
    const std::optional<LookupItem> currency = DebtorsScope::findLookup(m_currencies, m_cry);
    return loc.homeJournalVoucher() + QStringLiteral(" - ") + QString::number(id().value_or(0)) + QStringLiteral(" - ")
           + m_subject->text().trimmed() + QStringLiteral(" (") + (currency ? currency->label : QString())
           + QStringLiteral(") ") + CalendarPrefs::displayApiDate(m_date);
}

// Five headings in the same order as the five cells of each row in printRows; a column added to
// one has to be added to the other.
QStringList JournalVoucherController::printColumns() const
{
    const AppLocalizations &loc = AppLocalizations::of();
    return {QStringLiteral("#"), loc.homeAccount(), loc.debitLabel(), loc.creditLabel(), loc.homeDescription()};
}

// The totals follow as a last row without number or account, so three rows print as four and a
// voucher with no rows still prints its totals.
QList<QStringList> JournalVoucherController::printRows() const
{
    QList<QStringList> rows;
    for (int i = 0; i < m_lines.size(); ++i) {
        const JournalLine &line = m_lines.at(i);
        rows << QStringList{QString::number(i + 1), accountLabel(line.aid), moneyText(line.debit), moneyText(line.credit),
                            line.description};
    }
    rows << QStringList{QString(), QString(), figureTotalText(totalDebit()), figureTotalText(totalCredit()), QString()};
    return rows;
}

// Needs a voucher with an id but prints the fields as they are on screen, changes not yet saved
// included.
QCoro::Task<void> JournalVoucherController::printVoucher()
{
    if (!id()) {
        Utils::showSnackBar(AppLocalizations::of().bkVoucherNo(), SnackBarType::error);
        co_return;
    }
    // The table as the voucher stands when Print is pressed.
    QStringList columns = printColumns();
    QList<QStringList> rows = printRows();
    QString title = printTitle();
    QCoro::Task<void> printing = runPrint([columns, rows, title]() -> QCoro::Task<void> {
        QCoro::Task<void> table = ReportKit::printTable(columns, rows, title);
        co_await std::move(table);
    });
    co_await std::move(printing);
}

// Follows the account chosen in the row form, not one of the stored rows; for a stored row,
// editLine has to bring it into the form first.
void JournalVoucherController::openLineAccountStatement()
{
    if (!m_lineAid)
        return;
    const qint64 aid = *m_lineAid;
    const AccountMeta meta = Lookups::accountMeta().value(aid);
    DebtorsScope::openStatement(aid, accountLabel(aid), meta.ledgerId, meta.subsidiaryId);
}
