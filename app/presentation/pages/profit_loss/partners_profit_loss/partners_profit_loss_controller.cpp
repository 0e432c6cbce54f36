/*
 * Loads the branch's profit division documents, flattens them into list entries and turns a single
 * document into a printable table. An answer lands in m_rows, and rebuildEntries() derives the
 * model's entries from m_rows and m_expanded, so a change to either has to be followed by a
 * rebuild. Viewing runs on its own path: viewDoc() waits for the journal lines and emits
 * documentReady(), and shareDoc() takes a row with its lines for the print. The static helpers
 * read the raw maps and hold the fallbacks for missing values.
 */
#include "presentation/pages/profit_loss/partners_profit_loss/partners_profit_loss_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/profit_loss/common/pl_report_parts.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/money/money_text.h"
#include "presentation/shared/report/report_kit.h"
#include "presentation/shared/profit_loss/profit_loss_shared.h"
#include "presentation/widgets/amount_text.h"

#include <QPointer>

#include <cmath>

namespace {
// A journal voucher, when the document names no voucher type.
constexpr qint64 kPartnersJournalType = 17;

// The absolute amount of a share or a line in the print; "0" when missing.
QString partnersPrintedAmount(const QVariantMap &row, const QString &key)
{
    return moneyText(std::fabs(plNumberOr0(row, key)));
}
} // namespace

PartnersProfitLossController::PartnersProfitLossController(QObject *parent)
    : ReportController(parent)
    , m_entries(new PartnersProfitLossModel(this))
{
}

void PartnersProfitLossController::onInit()
{
    start(false);
}

QString PartnersProfitLossController::reportTitle() const
{
    return AppLocalizations::of().homePartnersPl();
}

QCoro::Task<ApiResult<QVariant>> PartnersProfitLossController::fetch()
{
    const QVariantMap query{{QStringLiteral("branchId"), ServerConnection::brid()}};
    return getRows(QStringLiteral("/reports/profit-division"), query);
}

void PartnersProfitLossController::showAnswer(const QVariant &body)
{
    // The rows must be in place before the rebuild reads them. m_expanded is kept, so a document
    // whose key returns in the new answer stays open.
    m_rows = systemNormalizeMapList(body);
    rebuildEntries();
}

void PartnersProfitLossController::showFailure()
{
    // Without rows the rebuild leaves no entries, so a failed load does not go on showing the
    // earlier documents.
    m_rows.clear();
    rebuildEntries();
}

void PartnersProfitLossController::toggleExpand(qint64 key)
{
    // QSet::remove() returns true when the key was present, so one call both tests and closes;
    // only an absent key is inserted.
    if (!m_expanded.remove(key))
        m_expanded.insert(key);
    // The rebuild comes before changed(), so its listeners find entries that already match
    // m_expanded.
    rebuildEntries();
    emit changed();
}

void PartnersProfitLossController::rebuildEntries()
{
    // Two documents, the first open with two shares, become four entries: document 0, share 0 of
    // 0, share 1 of 0, document 1.
    QList<PartnersProfitLossEntry> entries;
    for (int d = 0; d < m_rows.size(); ++d) {
        const bool open = m_expanded.contains(keyOf(m_rows.at(d), d));
        entries.append({PartnersProfitLossEntry::Kind::document, d, -1, open});
        if (!open)
            continue;
        const int shares = int(sharesOf(m_rows.at(d)).size());
        if (shares == 0)
            entries.append({PartnersProfitLossEntry::Kind::noShares, d});
        for (int s = 0; s < shares; ++s)
            entries.append({PartnersProfitLossEntry::Kind::share, d, s});
    }
    // Entries that read the same indexes may show other documents now.
    m_entries->setRows({});
    m_entries->setRows(std::move(entries));
}

QCoro::Task<QList<QVariantMap>> PartnersProfitLossController::loadJournalLines(qint64 id)
{
    // The coroutine holds the repository in a local and touches no member after the wait, so it
    // does not need the controller to outlive the request.
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    auto request = repository->get(ApiEndpoints::journalById(id));
    ApiResult<QVariant> answer = co_await std::move(request);
    // A failed request and an answer without lines both end as an empty list; viewDoc() treats
    // them alike and may try the other id.
    if (answer.isFailure())
        co_return QList<QVariantMap>{};
    const QVariantMap body = repository->asMap(answer.value());
    static const QStringList keys{QStringLiteral("journalTrans"), QStringLiteral("trans"), QStringLiteral("lines")};
    const QVariant lines = systemFirstPresent(body, keys);
    if (lines.isNull() || !lines.isValid())
        co_return QList<QVariantMap>{};
    co_return systemNormalizeMapList(lines);
}

// The row is taken by value because the coroutine still needs it after the wait, when a caller's
// temporary would be gone.
QCoro::Task<void> PartnersProfitLossController::viewDoc(QVariantMap row)
{
    QPointer<PartnersProfitLossController> self(this);
    const qint64 sanad = sanadOf(row);
    // A missing "journalId" falls back to sanad, but a present 0 stays 0. With journalId 40 and
    // sanad 12, 40 is asked first; with journalId 0 and sanad 12, only 12 is asked.
    const qint64 journalId = systemInt(row.value(QStringLiteral("journalId"))).value_or(sanad);
    QList<QVariantMap> lines;
    if (journalId > 0) {
        auto first = loadJournalLines(journalId);
        lines = co_await std::move(first);
        // The controller may have been destroyed during the wait; the second request and the
        // signal both go through it, so the coroutine ends here.
        if (!self)
            co_return;
    }
    // A second request is worth making only for another id: when "journalId" was missing both
    // values are equal, and the same lookup would just be repeated.
    if (lines.isEmpty() && sanad > 0 && sanad != journalId) {
        auto second = loadJournalLines(sanad);
        lines = co_await std::move(second);
        if (!self)
            co_return;
    }
    // Emitted even when no lines were found, so the document still opens with its own figures.
    emit documentReady(row, lines);
}

QCoro::Task<void> PartnersProfitLossController::shareDoc(QVariantMap row, QList<QVariantMap> lines)
{
    // The lambda copies row and lines, and writePrint() takes them by value again, so the print
    // does not depend on the caller's objects.
    QCoro::Task<void> run = runPrint([this, row, lines] { return writePrint(row, lines); });
    co_await std::move(run);
}

QCoro::Task<void> PartnersProfitLossController::writePrint(QVariantMap row, QList<QVariantMap> lines)
{
    // The table lives in this coroutine's frame and so outlasts the awaited print.
    const PrintTable table = docTable(row, lines, AppLocalizations::of());
    auto print = ReportKit::printTable(table.columns, table.rows, table.title);
    co_await std::move(print);
}

qint64 PartnersProfitLossController::keyOf(const QVariantMap &row, int position)
{
    // A row without a readable "id" at position 3 gets key 3, so its open state belongs to the
    // position.
    return systemInt(row.value(QStringLiteral("id"))).value_or(position);
}

bool PartnersProfitLossController::isLocked(const QVariantMap &row)
{
    // The lock is read both as a boolean and as a number, where only 1 means locked; a missing
    // value means unlocked.
    const QVariant locked = row.value(QStringLiteral("locked"));
    if (locked.typeId() == QMetaType::Bool)
        return locked.toBool();
    return systemInt(locked) == 1;
}

QList<QVariantMap> PartnersProfitLossController::sharesOf(const QVariantMap &row)
{
    return systemNormalizeMapList(row.value(QStringLiteral("members")));
}

qint64 PartnersProfitLossController::ownerCount(const QVariantMap &row)
{
    // A present count wins even when it is 0 or differs from the shares; they are counted only
    // when it cannot be read.
    if (const auto count = systemInt(row.value(QStringLiteral("ownerCount"))))
        return *count;
    return sharesOf(row).size();
}

qint64 PartnersProfitLossController::sanadOf(const QVariantMap &row)
{
    // 0 stands for no voucher; viewDoc() and subtitleOf() act only on values above it.
    return systemInt(row.value(QStringLiteral("sanad"))).value_or(0);
}

qint64 PartnersProfitLossController::regTypeOf(const QVariantMap &row)
{
    return systemInt(row.value(QStringLiteral("regType"))).value_or(kPartnersJournalType);
}

QString PartnersProfitLossController::subtitleOf(const QVariantMap &row, const AppLocalizations &loc)
{
    // Only parts with content are collected, so join() never leaves a leading, trailing or doubled
    // separator.
    QStringList parts;
    const QString date = systemStr(row.value(QStringLiteral("date")));
    if (!date.isEmpty())
        parts << CalendarPrefs::displayApiDate(date);
    const QString time = systemStr(row.value(QStringLiteral("time")));
    if (!time.isEmpty())
        parts << time;
    if (const qint64 sanad = sanadOf(row); sanad > 0)
        parts << labelledNumber(loc.plSanad(), sanad);
    if (isLocked(row))
        parts << loc.plLocked();
    return parts.join(itemSeparator());
}

QString PartnersProfitLossController::percentText(const QVariantMap &share)
{
    const double percent = plNumberOr0(share, QStringLiteral("percent"));
    return moneyText(percent) + QLatin1Char('%');
}

QString PartnersProfitLossController::lineAccount(const QVariantMap &line)
{
    return systemPick(line, {QStringLiteral("aid"), QStringLiteral("accountName"), QStringLiteral("id")});
}

PartnersProfitLossController::PrintTable PartnersProfitLossController::docTable(const QVariantMap &row,
                                                                                const QList<QVariantMap> &lines,
                                                                                const AppLocalizations &loc)
{
    PrintTable table;
    table.columns = {loc.plPeriod(), loc.homeAmount(), loc.plNet()};
    // The optional keeps a missing number apart from 0: 12 ends the title in "#12", 0 in "#0", and
    // a missing one in a bare "#".
    const auto sanad = systemInt(row.value(QStringLiteral("sanad")));
    table.title = loc.plViewDoc() + QStringLiteral(" #") + (sanad ? QString::number(*sanad) : QString());
    const auto text = [&row](const char *key) { return systemStr(row.value(QLatin1String(key))); };
    // Each row has three cells to match the three columns, with empty strings as filler. The blank
    // row ends the document's figures, and the row after it serves as the heading of the shares.
    table.rows = {
        {loc.homeSubject(), text("subject"), {}},
        {loc.plDescriptionLabel(), text("description"), {}},
        {loc.homeDate(), text("date"), text("time")},
        {loc.plSanad(), QString::number(sanadOf(row)), {}},
        {loc.plRegType(), QString::number(regTypeOf(row)), {}},
        {loc.plIncome(), plMoney(plNumberOf(row, QStringLiteral("income"))), {}},
        {loc.plExpenses(), plMoney(plNumberOf(row, QStringLiteral("expense"))), {}},
        {loc.plNet(), plMoney(plNumberOf(row, QStringLiteral("profit"))), {}},
        {{}, {}, {}},
        {loc.plMembers(), loc.plPercent(), loc.plNet()},
    };
    for (const QVariantMap &share : sharesOf(row)) {
        table.rows.append({systemStr(share.value(QStringLiteral("accountName"))).trimmed(), percentText(share),
                           partnersPrintedAmount(share, QStringLiteral("profit"))});
    }
    // Without lines the whole block is left out, its blank row and heading included.
    if (!lines.isEmpty()) {
        table.rows.append(QStringList{QString(), QString(), QString()});
        table.rows.append({loc.plJournalLines(), loc.debitLabel(), loc.creditLabel()});
        for (const QVariantMap &line : lines) {
            const QString account = systemStr(line.value(QStringLiteral("aid"))).trimmed();
            const QString description = systemStr(line.value(QStringLiteral("description"))).trimmed();
            // The outer trimmed() drops the joining space when either the account or the
            // description is empty.
            table.rows.append({(account + QLatin1Char(' ') + description).trimmed(),
                               partnersPrintedAmount(line, QStringLiteral("debit")),
                               partnersPrintedAmount(line, QStringLiteral("credit"))});
        }
    }
    return table;
}
