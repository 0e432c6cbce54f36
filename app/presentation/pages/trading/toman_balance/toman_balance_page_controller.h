#pragma once

#include "core/navigation/page_controller.h"
#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/shared/money/figure_total.h"
#include "presentation/shared/remittances/remittance_default_rate.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <optional>

class AppLocalizations;
class TextController;

// One account of the subsidiary-ledger report with its balance per currency.
struct TbAccount
{
    qint64 aid = 0;
    QString name;
    QHash<qint64, double> balances;
    // 32 customers, 21 cash boxes and banks.
    qint64 ledgerId = 0;
    // For ledger 21: 3 bank accounts; 1, 2 and 4 the cash-box groups.
    qint64 subsidiaryId = 0;

    bool operator==(const TbAccount &) const = default;
};

// One line of the page: an account with a balance in the chosen currency.
struct TbBalanceHit
{
    qint64 aid = 0;
    QString name;
    double balance = 0.0;
    qint64 ledgerId = 0;
    qint64 subsidiaryId = 0;

    bool operator==(const TbBalanceHit &) const = default;
};
Q_DECLARE_METATYPE(TbBalanceHit)

// What every customer, bank account and cash box of the branch holds in one
// currency, with totals, both sides, and the net at the reference rate.
class TomanBalancePageController : public PageController
{
    Q_OBJECT
public:
    // Lines a section shows until the user asks for all of them.
    static constexpr int kFoldedLines = 40;

    explicit TomanBalancePageController(QObject *parent = nullptr);

    TextController *const searchController;

    bool loading() const { return m_loading; }
    QString error() const { return m_error; }
    int revision() const { return m_revision; }
    QString search() const { return m_search; }
    bool showAll() const { return m_showAll; }
    const QList<LookupItem> &currencies() const { return m_currencies; }
    std::optional<qint64> selectedCurrencyId() const { return m_selectedCurrencyId; }
    const QList<TbBalanceHit> &customerHits() const { return m_customerHits; }
    const QList<TbBalanceHit> &bankHits() const { return m_bankHits; }
    const QList<TbBalanceHit> &cashHits() const { return m_cashHits; }
    const QList<RemittDefaultRate> &defaultRates() const { return m_defaultRates; }
    std::optional<qint64> baseCurrencyId() const { return m_baseCurrencyId; }
    const QList<TbAccount> &customerAccounts() const { return m_customerAccounts; }
    const QList<TbAccount> &bankAccounts() const { return m_bankAccounts; }
    const QList<TbAccount> &cashAccounts() const { return m_cashAccounts; }

    void onInit() override;

    // Period, currencies, both reports and the default rates, then the lines.
    // Does nothing while a load runs.
    QCoro::Task<void> load();
    void selectCurrency(std::optional<qint64> id);
    void setSearch(const QString &text);
    void clearSearch();
    void toggleShowAll();
    // Opens the account's statement; a line without a readable account does nothing.
    void openHit(const TbBalanceHit &hit);
    QCoro::Task<void> share(const AppLocalizations &l10n);
    // The summary share() hands over.
    QString shareText(const AppLocalizations &l10n) const;

    QList<TbBalanceHit> filtered(const QList<TbBalanceHit> &hits) const;
    QList<TbBalanceHit> filteredCustomers() const { return filtered(m_customerHits); }
    QList<TbBalanceHit> filteredBanks() const { return filtered(m_bankHits); }
    QList<TbBalanceHit> filteredCashes() const { return filtered(m_cashHits); }

    // Totals are of all lines, whatever the search; an unreadable balance is
    // left out of them and marks them.
    FigureTotal customersTotal() const { return sumOf(m_customerHits); }
    FigureTotal banksTotal() const { return sumOf(m_bankHits); }
    FigureTotal cashesTotal() const { return sumOf(m_cashHits); }
    FigureTotal grandTotal() const;
    // An unreadable balance has no known side: both are marked.
    FigureTotal debtorsTotal() const;
    FigureTotal creditorsTotal() const;
    std::optional<double> referenceRate() const;
    bool hasReferenceRate() const { return referenceRate().has_value(); }
    FigureTotal totalAtReference() const;
    std::optional<LookupItem> selectedCurrency() const;
    QString selectedSymbol() const;

    static FigureTotal sumOf(const QList<TbBalanceHit> &hits);

private:
    QCoro::Task<void> _loadCustomers(qint64 periodId);
    QCoro::Task<void> _loadBanksAndCashes(qint64 periodId);
    void _ensureSelectedCurrency();
    void _recomputeHits();
    static QList<TbBalanceHit> _hitsFor(const QList<TbAccount> &accounts, qint64 currencyId);
    static QList<TbAccount> _parseUngrouped(const QVariant &body);
    static QList<TbAccount> _parseDetailList(const QVariant &list, qint64 ledgerId, qint64 subsidiaryId);
    const RemittDefaultRate *_rateRowFor(qint64 currencyId) const;
    // The row's rate: mid, else buy, else sell.
    static double rowRate(const RemittDefaultRate &row);
    bool selectedIsBase() const;

    bool m_loading = false;
    QString m_error;
    int m_revision = 0;
    QString m_search;
    bool m_showAll = false;
    QList<LookupItem> m_currencies;
    std::optional<qint64> m_selectedCurrencyId;
    QList<TbBalanceHit> m_customerHits;
    QList<TbBalanceHit> m_bankHits;
    QList<TbBalanceHit> m_cashHits;
    QList<RemittDefaultRate> m_defaultRates;
    std::optional<qint64> m_baseCurrencyId;
    QList<TbAccount> m_customerAccounts;
    QList<TbAccount> m_bankAccounts;
    QList<TbAccount> m_cashAccounts;
};
