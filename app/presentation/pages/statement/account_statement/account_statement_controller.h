#pragma once

#include "presentation/pages/statement/account_statement/statement_line.h"
#include "presentation/shared/money/figure_total.h"
#include "presentation/shared/register/register_controller.h"

#include <QColor>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class AppLocalizations;

// What the account statement opens with.
struct AccountStatementStart
{
    qint64 initialAccountId = 0;
    QString initialAccountName;
    qint64 initialLedgerId = 0;
    qint64 initialSubsidiaryId = 0;
    // The account is fixed by whoever opened the statement.
    bool lockAccount = false;
    QString initialFromDate;
    QString initialToDate;
    std::optional<qint64> initialCurrencyId;
    std::optional<qint64> initialLimit;
};

// The lines of one day, oldest first; indexes into the controller's lines.
struct StatementGroup
{
    QString day;
    QList<int> lines;
};

// One item of the list on screen: a day's header or a line.
struct StatementEntry
{
    int line = -1;  // index into lines(), or -1
    int group = -1; // index into groups() for a header, or -1
    bool isHeader() const { return group >= 0; }
};

// Debit and credit of one currency.
struct StatementTotal
{
    // A line's figure that cannot be read is left out and marks the total.
    FigureTotal debit;
    FigureTotal credit;
    qint64 currencyId = 0;

    FigureTotal net() const
    {
        FigureTotal out = debit;
        out -= credit;
        return out;
    }
};

// The seven colour marks a line can carry, in their order.
QList<qint64> statementColors();
// The mark's colour (0x00BBGGRR, the high byte ignored); none for 0 and -16777201.
std::optional<QColor> statementRowColor(qint64 value);
// The mark's label; "No color" for any value outside the seven.
QString statementColorLabel(const AppLocalizations &t, qint64 value);

// The account statement: the server's lines of one account (the last N, or a
// date range), filtered by a typed search, grouped by day, totalled per
// currency, selected and marked on the server, exported and printed.
// The search, its filter and the day groups and totals are worked out when
// the lines, the search text, the selection or the folding change, never per paint.
class AccountStatementController : public RegisterController
{
    Q_OBJECT
public:
    static constexpr qint64 noColor = -16777201;

    explicit AccountStatementController(AccountStatementStart start = {}, QObject *parent = nullptr);

    void onInit() override;

    const AccountStatementStart &start() const { return m_start; }
    bool lockAccount() const { return m_start.lockAccount; }
    qint64 initialLedgerId() const { return m_start.initialLedgerId; }
    qint64 initialSubsidiaryId() const { return m_start.initialSubsidiaryId; }

    std::optional<qint64> accountId() const { return m_aid; }
    QString accountName() const { return m_accountName; }
    std::optional<qint64> currencyId() const { return m_currencyId; }
    std::optional<qint64> againstCry() const { return m_againstCry; }
    std::optional<qint64> limit() const { return m_limit; }
    const QList<StatementAccountOption> &accountOptions() const { return m_options; }
    const QList<LookupItem> &currencies() const { return m_currencies; }
    const QList<StatementLine> &lines() const { return m_lines; }
    // The bootstrap or a search runs.
    bool isLoading() const { return loading() || searching(); }
    bool busy() const { return m_busy; }
    QString query() const { return m_query; }
    bool searchOpen() const { return m_searchOpen; }
    bool showSecret() const { return m_showSecret; }
    const QSet<qint64> &selectedIds() const { return m_selected; }
    bool selectionMode() const { return m_selectionMode; }
    const QSet<QString> &collapsedDays() const { return m_collapsed; }
    int balanceReloadToken() const { return m_balanceToken; }

    std::optional<StatementAccountOption> selectedAccount() const;
    qint64 ledgerId() const;
    qint64 subsidiaryId() const;

    // Filters: none of them searches.
    void setAccount(std::optional<StatementAccountOption> option);
    void setAccountId(std::optional<qint64> id);
    void setLimit(std::optional<qint64> limit);
    void setFromDate(const QString &date);
    void setToDate(const QString &date);
    void setCurrencyId(std::optional<qint64> id);
    void setAgainstCry(std::optional<qint64> id);
    void clearFilters();
    void setQuery(const QString &query);
    void setSearchOpen(bool open);
    // The search action: closing it empties the search text.
    void toggleSearch();
    void setShowSecret(bool show);
    QString filterSummary(const AppLocalizations &t) const;
    QString formatMoney(double value, qint64 currencyId) const;
    // A total with the currency's digits, marked " *" where a figure was left out.
    QString formatTotal(const FigureTotal &total, qint64 currencyId) const;
    // |v| with "Dr" above 0, "Cr" below 0.
    QString balanceText(const AppLocalizations &t, double value, qint64 currencyId) const;

    // The statement's search; without an account it warns and sends nothing.
    QCoro::Task<void> load();
    // The body of the search and of the exports: always its seven keys.
    QVariantMap payload() const;
    QVariantMap searchBody() const override { return payload(); }
    // The bootstrap's run, for tests: completes when it has ended.
    QCoro::Task<void> bootstrap();

    // Views of the lines, kept up to date.
    const QList<int> &filtered() const { return m_filtered; }
    const QList<StatementGroup> &groups() const { return m_groups; }
    const QList<StatementEntry> &entries() const { return m_entries; }
    QList<int> totalsRows() const;
    const QList<QPair<QString, StatementTotal>> &totalsByCurrency() const { return m_totals; }
    QList<int> selectedRows() const;
    bool allSelected() const;
    bool isGroupSelected(const StatementGroup &group) const;
    bool isSelected(int line) const { return m_selected.contains(m_lines.at(line).id()); }
    // Grows whenever the entries were made again.
    quint64 entriesRevision() const { return m_entriesRevision; }

    // Selection and folding: nothing is sent.
    void startSelection(int line);
    void toggleSelection(int line);
    void toggleGroupSelection(int group);
    void toggleSelectAll();
    void clearSelection();
    void toggleGroupCollapsed(const QString &day);

    // Marking writes on the selected lines.
    QCoro::Task<void> markOk(bool audited = false);
    QCoro::Task<void> clearOk();
    QCoro::Task<void> setColor(qint64 value);
    QCoro::Task<void> saveDescription(int line, QString text);

    // Exports, print and the account's related pages.
    QCoro::Task<void> exportServer(int format, bool includeSecret = false);
    QCoro::Task<void> printShare();
    // The table the print hands on: columns and one row per printed line.
    QStringList printColumns(const AppLocalizations &t) const;
    QList<QStringList> printRows(const AppLocalizations &t) const;
    QString printTitle(const AppLocalizations &t) const;
    QCoro::Task<void> openVoucher(int line);
    QCoro::Task<void> openBanks();
    void openBalance();
    void openCheques(bool received);
    void openDetails();

protected:
    QString searchPath() const override { return QStringLiteral("/trans/search"); }
    void onAnswered(bool failed) override;

private:
    // What the views read of a line, read once per answer.
    struct Facts
    {
        QString haystack; // the searched texts, lower-cased, apart
        int currencyKey = 0;
        qint64 id = 0;
        qint64 currencyId = 0;
        double debit = 0.0;
        double credit = 0.0;
    };

    bool ensureAccount();
    bool ensureSelection();
    QCoro::Task<void> loadAccounts();
    QCoro::Task<void> loadCurrencies();
    QCoro::Task<void> write(QString path, QVariantMap body, QString success);
    void setBusy(bool busy);
    void takeLines(QList<QVariantMap> rows);
    void refilter();
    void regroup();
    void retotal();
    void remakeEntries();
    void endSelectionIfEmpty();

    AccountStatementStart m_start;
    QString m_accountName;
    std::optional<qint64> m_currencyId;
    std::optional<qint64> m_againstCry;
    std::optional<qint64> m_limit;
    QList<StatementAccountOption> m_options;
    QList<LookupItem> m_currencies;
    QList<StatementLine> m_lines;
    std::vector<Facts> m_facts;
    QStringList m_currencyKeys;
    QList<int> m_dayOrder; // every line, by day, date, time and id
    QList<QString> m_days;  // each line's day
    bool m_busy = false;
    QString m_query;
    bool m_searchOpen = false;
    bool m_showSecret = true;
    QSet<qint64> m_selected;
    bool m_selectionMode = false;
    QSet<QString> m_collapsed;
    int m_balanceToken = 0;
    QList<int> m_filtered;
    QList<StatementGroup> m_groups;
    QList<StatementEntry> m_entries;
    QList<QPair<QString, StatementTotal>> m_totals;
    quint64 m_entriesRevision = 0;
};
