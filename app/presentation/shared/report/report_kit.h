#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class AppLocalizations;
class CurrentPeriodCache;

// What a report adds to the common query; each key goes only when given.
struct ReportQueryOptions
{
    std::optional<qint64> baseCurrencyId;
    std::optional<bool> includeSoldCurrenciesProfit;
    std::optional<QString> groupingType;
    std::optional<int> format;
};

// The report kit: the reports' own cache of the current period id, date
// ranges, the currency lookup, the base currency, exports and prints of a
// report, and the one table from a voucher type code to its page.
class ReportKit
{
public:
    ReportKit() = delete;

    // A voucher type with a page: who may open it ("menu") and where.
    struct VoucherPage
    {
        int regType = 0;
        QString resource;
        QString route;
    };

    // The texts of the current language while a page is shown; none before.
    static const AppLocalizations *locOrNull();

    static QCoro::Task<qint64> refreshPeriodId();
    static QCoro::Task<qint64> resolvePeriodId();
    // For report queries ("periodId"): the cached id, 1 when there is none.
    static qint64 periodId();
    static std::optional<qint64> cachedPeriodId();
    static CurrentPeriodCache &periodCache();

    // (from, to) as server dates: days before now, and now.
    static QPair<QString, QString> defaultDateRange(int days);
    // Both dates readable, to not before from, and at most maxDays calendar
    // days from the first to the last, both counted. Says why not when loc
    // is given.
    static bool ensureDateRange(const QString &from, const AppLocalizations *loc, const QString &to,
                                std::optional<int> maxDays = std::nullopt);

    // The query every profit and loss report starts from: "branchId",
    // "periodId" (the cached id, 1 without one), "fromDate" and "toDate" as
    // given, then the options that are given. The flag goes as the text
    // "true" or "false". Refresh the period cache just before.
    static QVariantMap commonQuery(const QString &from, const QString &to, const ReportQueryOptions &options = {});

    // "/currencies" asked anew: "symbol", else "name", as the label.
    static QCoro::Task<QList<LookupItem>> loadCurrencies();
    static std::optional<LookupItem> findLookup(const QList<LookupItem> &items,
                                                       std::optional<qint64> id);
    // The currency's label; "—" for 0 and the id in digits when unknown.
    static QString currencySymbol(const QList<LookupItem> &currencies, qint64 id);
    // The profile's base currency: "id", else "currencyId".
    static std::optional<qint64> baseCurrencyId();

    // The report's spreadsheet ("<filePrefix>_<ms>.xlsx"), announced and
    // handed to the share sheet; "Export failed" when no file came.
    static QCoro::Task<void> exportExcel(QString path, QString filePrefix, const AppLocalizations &loc,
                                         QVariantMap query);

    // The server's printable page of a table, shared as an HTML file; when the
    // server cannot render it (or the file cannot be shared), the table as
    // tab-separated text. Nothing without rows. The page's file is named
    // "<filePrefix>_<ms>.html".
    static QCoro::Task<void> printTable(QStringList columns, QList<QStringList> rows, QString title,
                                        QList<bool> numericColumns = {},
                                        QString filePrefix = QStringLiteral("pl_print"));

    // The body of "/reports/render-tabular": each row as heading -> cell;
    // cells of numeric columns go as numbers when they read as one.
    static QVariantMap printBody(const QStringList &columns, const QList<QStringList> &rows, const QString &title,
                                 const QList<bool> &numericColumns, const QString &lang);
    // The language the server prints in: en, fa, ar, cn and tr as they are,
    // every other one (ps, af, ...) as en.
    static QString printLanguage(const QString &localeCode);

    // Opens the page of a voucher with {"number": number} and waits until it
    // closes; false without a page for the type or without the right.
    static QCoro::Task<bool> openVoucherByRegType(qint64 number, int regType);
    static std::optional<VoucherPage> voucherPage(int regType);
    static const QList<VoucherPage> &voucherPages();
};
