/*
 * Gives report pages static helpers around one shared period cache. Queries read the period from
 * that cache without waiting, so a page awaits a refresh or resolve first and builds its query
 * afterwards. A print turns the table into a request body, sends it to the server and shares the
 * returned page as a file, falling back to a plain table when that does not work out. Opening a
 * voucher finds its type in a table built once, checks the right, and then waits until the page is
 * gone.
 */
#include "presentation/shared/report/report_kit.h"

#include "core/async/async_bell.h"
#include "core/calendar/calendar_prefs.h"
#include "core/container/get_it.h"
#include "core/json/system_map.h"
#include "core/navigation/router.h"
#include "core/network/http_client.h"
#include "core/permissions/permission_service.h"
#include "l10n/app_localizations.h"
#include "l10n/localization_scope.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/register/voucher_types.h"
#include "presentation/shared/lookups/system_lookup_loader.h"
#include "presentation/shared/report/plain_table.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/typed_number.h"
#include "presentation/widgets/utils.h"
#include "utils/current_period_cache.h"
#include "utils/download_manager.h"
#include "utils/static_html.h"

#include <QCoroSignal>
#include <QDateTime>

// Callers test the result for null, as openVoucherByRegType() does with its fixed English text,
// because the texts are asked for only while the router has a current page.
const AppLocalizations *ReportKit::locOrNull()
{
    if (!Router::instance().currentPage())
        return nullptr;
    return &AppLocalizations::of();
}

CurrentPeriodCache &ReportKit::periodCache()
{
    // Built on the first call and kept for the life of the program, so a refresh started by one
    // report is seen by the others.
    static CurrentPeriodCache cache;
    return cache;
}

QCoro::Task<qint64> ReportKit::refreshPeriodId()
{
    return periodCache().refresh();
}

QCoro::Task<qint64> ReportKit::resolvePeriodId()
{
    return periodCache().resolve();
}

// Does not wait for the server, which is why commonQuery() can be a plain function; await
// refreshPeriodId() or resolvePeriodId() before relying on the value.
qint64 ReportKit::periodId()
{
    return periodCache().idOrDefault();
}

std::optional<qint64> ReportKit::cachedPeriodId()
{
    return periodCache().cached();
}

QPair<QString, QString> ReportKit::defaultDateRange(int days)
{
    const QDateTime now = QDateTime::currentDateTime();
    // Counts back in elapsed seconds: 30 days is 2,592,000. The qint64 cast comes before the
    // multiplication because an int would overflow from 24,856 days on.
    return {CalendarPrefs::toApiDate(now.addSecs(-qint64(days) * 24 * 3600)), CalendarPrefs::toApiDate(now)};
}

bool ReportKit::ensureDateRange(const QString &from, const AppLocalizations *loc, const QString &to,
                              std::optional<int> maxDays)
{
    const auto start = CalendarPrefs::parseApiDate(from);
    const auto end = CalendarPrefs::parseApiDate(to);
    // Only the dates are compared, so a range within one day passes whatever its times are. This
    // check also guards the dereferences further down.
    if (!start || !end || end->date() < start->date()) {
        if (loc)
            Utils::showSnackBar(loc->plInvalidRange(), SnackBarType::error);
        return false;
    }
    if (!maxDays)
        return true;
    // Calendar days, both ends counted: a day of 23 or 25 hours (clock
    // change) is still one day.
    const qint64 days = start->date().daysTo(end->date()) + 1;
    // From 1 to 31 March daysTo() gives 30, plus 1 is 31: a limit of 31 passes and a limit of 30
    // is refused. The same date twice counts as 1.
    if (*maxDays >= days)
        return true;
    if (loc)
        Utils::showSnackBar(loc->plRangeTooLarge(*maxDays), SnackBarType::error);
    return false;
}

QVariantMap ReportKit::commonQuery(const QString &from, const QString &to, const ReportQueryOptions &options)
{
    QVariantMap query{{QStringLiteral("branchId"), ServerConnection::brid()},
                      {QStringLiteral("periodId"), periodId()},
                      {QStringLiteral("fromDate"), from},
                      {QStringLiteral("toDate"), to}};
    if (options.baseCurrencyId)
        query.insert(QStringLiteral("baseCurrencyId"), *options.baseCurrencyId);
    // Tests whether the option was given, not its value: a given false is sent as "false", while
    // an unset one leaves the key out.
    if (options.includeSoldCurrenciesProfit) {
        query.insert(QStringLiteral("includeSoldCurrenciesProfit"),
                     *options.includeSoldCurrenciesProfit ? QStringLiteral("true") : QStringLiteral("false"));
    }
    if (options.groupingType)
        query.insert(QStringLiteral("groupingType"), *options.groupingType);
    if (options.format)
        query.insert(QStringLiteral("format"), *options.format);
    return query;
}

QCoro::Task<QList<LookupItem>> ReportKit::loadCurrencies()
{
    return systemLoadLookups(QStringLiteral("/currencies"), [](const QVariantMap &row) {
        LookupItem item;
        // A row whose id cannot be read stays in the list with id 0, the id that currencySymbol()
        // shows as a dash.
        item.id = systemInt(row.value(QStringLiteral("id"))).value_or(0);
        const QString symbol = systemStr(row.value(QStringLiteral("symbol")));
        item.label = symbol.isEmpty() ? systemStr(row.value(QStringLiteral("name"))) : symbol;
        return item;
    });
}

std::optional<LookupItem> ReportKit::findLookup(const QList<LookupItem> &items,
                                                     std::optional<qint64> id)
{
    return findLookupItem(items, id);
}

QString ReportKit::currencySymbol(const QList<LookupItem> &currencies, qint64 id)
{
    return lookupCurrencySymbol(currencies, id, true);
}

std::optional<qint64> ReportKit::baseCurrencyId()
{
    // Each step may be absent, such as the service before it is registered or the profile before
    // it is loaded, so each is tested before the next is touched.
    if (!getIt.isRegistered<PermissionService>())
        return std::nullopt;
    const auto permissions = getIt.get<PermissionService>();
    if (!permissions || !permissions->profile || !permissions->profile->baseCurrency)
        return std::nullopt;
    static const QStringList keys{QStringLiteral("id"), QStringLiteral("currencyId")};
    return systemInt(systemFirstPresent(*permissions->profile->baseCurrency, keys));
}

// The texts and the query are taken by value, so the coroutine keeps its own copies across the
// awaits; loc is a reference and must outlive the task. The download finishes before the share
// starts.
QCoro::Task<void> ReportKit::exportExcel(QString path, QString filePrefix, const AppLocalizations &loc,
                                       QVariantMap query)
{
    const QString extension = QStringLiteral("xlsx");
    co_await Utils::shareExport(co_await DownloadManager::downloadGetBlob(path, filePrefix, extension, query), loc);
}

QCoro::Task<void> ReportKit::printTable(QStringList columns, QList<QStringList> rows, QString title,
                                      QList<bool> numericColumns, QString filePrefix)
{
    if (rows.isEmpty())
        co_return;
    const QString lang = printLanguage(LocalizationScope::instance()->currentLocale());
    // Turns true only when the page was really shared. No client, a failed request, a blank page,
    // an unwritten file or a refused share all leave it false and lead to the plain table below.
    bool printed = false;
    if (getIt.isRegistered<HttpClient>()) {
        // The shared client: server address, bearer token and its renewal.
        const std::shared_ptr<HttpClient> client = getIt.get<HttpClient>();
        HttpRequest request;
        request.method = "POST";
        request.path = QStringLiteral("/reports/render-tabular");
        request.data = printBody(columns, rows, title, numericColumns, lang);
        request.answer = AnswerKind::bytes;
        const HttpOutcome outcome = co_await client->send(request);
        const QByteArray html = outcome.ok() ? outcome.response->body : QByteArray();
        // A successful answer may still hold nothing but white space, which would open as an empty
        // page, so it counts as not rendered.
        if (!QString::fromUtf8(html).trimmed().isEmpty()) {
            const QString name = QStringLiteral("%1_%2.html").arg(filePrefix).arg(QDateTime::currentMSecsSinceEpoch());
            // The page opens in the system browser: written as every print page is.
            const QString file = StaticHtml::writePrintPage(name, html);
            if (!file.isEmpty())
                printed = co_await Utils::shareFile(file);
        }
    }
    if (!printed) {
        QCoro::Task<void> share = PlainTable::share(QStringLiteral("debtors"), columns, rows, title);
        co_await share;
    }
}

QString ReportKit::printLanguage(const QString &localeCode)
{
    static const QStringList served{QStringLiteral("en"), QStringLiteral("fa"), QStringLiteral("ar"),
                                    QStringLiteral("cn"), QStringLiteral("tr")};
    // An empty code and an unserved one differ: "" prints in fa, while "ps" is not in the list and
    // prints in en.
    const QString code = localeCode.isEmpty() ? QStringLiteral("fa") : localeCode;
    return served.contains(code) ? code : QStringLiteral("en");
}

namespace {
// A text of the page as the server takes it: the language's digits, and the
// decimal and thousands marks that go with them, written as ASCII.
QString sentText(QString text)
{
    text = CalendarPrefs::latinDigits(std::move(text));
    // U+066B is the Arabic decimal mark and U+066C the thousands mark: "12٫5" becomes "12.5" and
    // "1٬250" becomes "1,250".
    text.replace(QChar(0x066B), QLatin1Char('.'));
    text.replace(QChar(0x066C), QLatin1Char(','));
    return text;
}
} // namespace

QVariantMap ReportKit::printBody(const QStringList &columns, const QList<QStringList> &rows, const QString &title,
                               const QList<bool> &numericColumns, const QString &lang)
{
    QStringList headings;
    headings.reserve(columns.size());
    for (const QString &column : columns)
        headings << sentText(column);
    QVariantList printedRows;
    printedRows.reserve(rows.size());
    for (const QStringList &row : rows) {
        QVariantMap printed;
        // The headings set the width: a short row is filled with empty text and cells beyond the
        // last heading are dropped. Headings are also the keys, so they must differ after
        // sentText(), or the later cell replaces the earlier one.
        for (int i = 0; i < headings.size(); ++i) {
            const QString cell = row.value(i);
            QVariant value = sentText(cell);
            // A numericColumns list shorter than the table is fine; columns past its end count as
            // text.
            if (numericColumns.value(i, false)) {
                // Read as the page wrote it: "1,250" goes as 1250, "12.5" as
                // 12.5 (in any language's digits), anything else as text.
                const QVariant number = typedNumberValue(cell);
                if (number.isValid())
                    value = number;
            }
            printed.insert(headings.at(i), value);
        }
        printedRows.append(printed);
    }
    return {
        {QStringLiteral("title"), sentText(title)},
        {QStringLiteral("lang"), lang},
        {QStringLiteral("columns"), QVariant(headings)},
        {QStringLiteral("rows"), printedRows},
    };
}

const QList<ReportKit::VoucherPage> &ReportKit::voucherPages()
{
    // Filled from VoucherTypes on the first call and then reused, so the returned reference stays
    // valid.
    static const QList<VoucherPage> pages = [] {
        QList<VoucherPage> all;
        for (const VoucherType &type : VoucherTypes::all())
            all.append({type.code, type.permission, type.route});
        return all;
    }();
    return pages;
}

std::optional<ReportKit::VoucherPage> ReportKit::voucherPage(int regType)
{
    // If a code occurs twice, the first entry wins; an unknown code gives nullopt, which
    // openVoucherByRegType() answers with false.
    for (const VoucherPage &page : voucherPages()) {
        if (page.regType == regType)
            return page;
    }
    return std::nullopt;
}

QCoro::Task<bool> ReportKit::openVoucherByRegType(qint64 number, int regType)
{
    const auto page = voucherPage(regType);
    if (number <= 0 || !page)
        co_return false;
    if (!permissionAllows(page->resource, QStringLiteral("menu"))) {
        const AppLocalizations *loc = locOrNull();
        Utils::showSnackBar(loc ? loc->dcAccessDenied() : QStringLiteral("Access denied"), SnackBarType::error);
        co_return false;
    }
    // Rung when the page leaves the stack, however it goes.
    auto closed = std::make_shared<AsyncBell>();
    // The bell is a signal and is lost when nobody listens yet, so this flag records a close that
    // comes before the wait begins. Both are shared pointers because the router's callback and
    // this coroutine each need them, whichever ends last.
    auto done = std::make_shared<bool>(false);
    const QVariantMap arguments{{QStringLiteral("number"), number}};
    const bool opened = Router::instance().toNamed(page->route, arguments, [closed, done](const QVariant &) {
        *done = true;
        closed->ring();
    });
    if (!opened)
        co_return false;
    // Waiting after the page has already closed would never end, since the bell has rung by then.
    if (!*done)
        co_await qCoro(closed.get(), &AsyncBell::rung);
    co_return true;
}
