#pragma once

#include "data/model/debtors_and_creditors/debtors_and_creditors_request.h"
#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/shared/money/money_text.h"
#include "presentation/theme/app_colors.h"

#include <QCoro/QCoroTask>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Red: debit amounts and debtor balances; the theme's red, readable on white.
inline const QColor dcDebitColor = QColor::fromRgba(AppColors::red);
// Green: credit amounts and creditor balances; the theme's green, readable on white.
inline const QColor dcCreditColor = QColor::fromRgba(AppColors::green);

// The fraction digits to show for a currency's amounts. A digit count that came
// with the record wins; otherwise 6 for a currency flagged roundToIgnore, its
// roundTo, or 2 when the currency or its roundTo is unknown.
int dcRoundToOf(const QList<LookupItem> &currencies, std::optional<qint64> currencyId,
                std::optional<qint64> apiRoundTo = std::nullopt);

// Currency lookups and account navigation shared by every area. Keeps nothing:
// each page holds the lists it loaded.
class DebtorsScope
{
public:
    DebtorsScope() = delete;

    // The customer groups of "/discounts", asked anew on each call: label the
    // display name, else the name; empty on any failure, id 0 dropped.
    static QCoro::Task<QList<LookupItem>> loadGroups();
    static LookupItem groupFromRow(const QVariantMap &row);

    // The server's spreadsheet of a debtors report (the summary's when
    // summary is set), for the current branch, handed to the share sheet;
    // "Export failed" when no file came.
    static QCoro::Task<void> exportExcel(DebtorsAndCreditorsRequest request, bool summary = false);
    // "Please select an account", for actions that need a row.
    static void warnSelect();

    // The first item with that id; none for a none id.
    static std::optional<LookupItem> findLookup(const QList<LookupItem> &items,
                                                       std::optional<qint64> id);
    static std::optional<qint64> flagIdOf(const QList<LookupItem> &currencies, qint64 currencyId);
    // The tenant origin's "/flags/<id>.png"; none without a positive id or a
    // stored server address.
    static std::optional<QString> currencyFlagUrl(std::optional<qint64> flagId);
    // The currency's label, else its id in digits: never empty.
    static QString currencySymbol(const QList<LookupItem> &currencies, qint64 currencyId);

    // The digits of the ledger id followed by those of the subsidiary id, read
    // as one number (32 and 1 give 321); 0 when that is not a whole number.
    static qint64 entityTypeOf(qint64 ledgerId, qint64 subsidiaryId);

    // The navigation calls below open their page and return at once.
    static void openStatement(qint64 accountId, std::optional<QString> accountName = std::nullopt,
                              qint64 ledgerId = 0, qint64 subsidiaryId = 0);
    static void openBalance(qint64 accountId, std::optional<QString> accountName);
    // The editor of the account's kind, when the user may open that kind's menu;
    // otherwise an access-denied snack bar and nothing opens.
    static void openDetails(qint64 accountId, std::optional<QString> accountName, qint64 ledgerId,
                            qint64 subsidiaryId);

    // Shares a table as tab-separated text: the title, a blank line, the
    // headers, then one line per row. Tabs and line breaks inside a cell become
    // spaces so every cell stays in its column; a cell a spreadsheet would
    // run as a formula gets a leading apostrophe. A failure to write or share
    // shows "Export failed" and ends here.
    static QCoro::Task<void> sharePrintTable(QStringList headers, QList<QStringList> rows, QString title);
    // The text sharePrintTable writes.
    static QString printTableText(const QStringList &headers, const QList<QStringList> &rows,
                                  const QString &title);
};
