#pragma once

#include "presentation/shared/money/figure_total.h"
#include "presentation/shared/report/report_controller.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

class BalanceSheetModel;

// The balance sheet (each group with its ledgers) or, detailed, each group
// with the subsidiaries of its ledgers: every account's total converted by
// the server into the target currency and its balance in each currency,
// the groups' totals and the grand total, summed here from the server's
// figures. The client never converts a currency itself.
class BalanceSheetController : public ReportController
{
    Q_OBJECT
public:
    static inline const QString mainTag = QStringLiteral("balance_sheet_main");
    static inline const QString detailedTag = QStringLiteral("balance_sheet_detailed");

    explicit BalanceSheetController(bool detailed, QObject *parent = nullptr);

    void onInit() override;

    bool detailed() const { return m_detailed; }
    const QList<QVariantMap> &groups() const { return m_groups; }
    qint64 targetCurrencyId() const { return m_targetCurrencyId; }
    bool showAllCurrencies() const { return m_showAllCurrencies; }
    int expandMode() const { return m_expandMode; }
    int generation() const { return m_generation; }
    // The lines as listed: the open groups with their accounts.
    BalanceSheetModel *entries() const { return m_entries; }

    // Raised whenever what the cards show changes beyond their rows (a
    // group opened, the currencies shown).
    int revision() const { return m_revision; }

    void setShowAllCurrencies(bool on);
    // Another currency loads at once; the selected one does nothing.
    QCoro::Task<void> setTargetCurrency(qint64 id);

    QString reportTitle() const override;
    // A failure is told in a snack bar and goes no further.
    QCoro::Task<void> exportExcel();

    QVariantMap query() const;

    // The accounts of a group: its ledgers, or (detailed) their subsidiaries.
    QList<QVariantMap> accountsOf(const QVariantMap &group) const;
    static QList<QVariantMap> ledgersOf(const QVariantMap &group);
    static QList<QVariantMap> subsidiariesOf(const QVariantMap &ledger);
    // The server's total in the target currency: numbers as they are, text
    // without "," read as a number, anything else 0.
    static double serverBaseTotal(const QVariant &value);
    // A number cut to an integer, a text of a whole integer; else none.
    static std::optional<qint64> currencyIdOf(const QVariant &value);
    static double currencyBalance(const QVariantMap &account, qint64 currencyId);
    // A figure that cannot be read is left out and marks the total.
    FigureTotal groupBaseTotal(const QVariantMap &group) const;
    FigureTotal groupCurrencyTotal(const QVariantMap &group, qint64 currencyId) const;
    FigureTotal grandTotal() const;
    bool hasNonZeroBalance(qint64 currencyId) const;
    QList<LookupItem> filteredCurrencies() const;
    QString targetSymbol() const;
    // A detailed ledger shows its name above its subsidiaries unless it has
    // exactly one, named as the ledger.
    static bool showsHeading(const QVariantMap &ledger);

    // The group cards: "bs_<generation>_<groupId or position>".
    QString groupKey(int index) const;
    bool initiallyExpanded(int index) const;
    bool isExpanded(int index) const;
    // The user's own opening or closing; kept until the generation changes.
    void toggleGroup(int index);
    void expandAll();
    void collapseAll();

protected:
    bool readyToLoad() override;
    QCoro::Task<ApiResult<QVariant>> fetch() override;
    void showAnswer(const QVariant &body) override;
    void showFailure() override;
    void currenciesLoaded() override;

private:
    QCoro::Task<void> writeExport();
    void rebuildEntries(bool fresh);

    bool m_detailed;
    BalanceSheetModel *m_entries;
    QList<QVariantMap> m_groups;
    qint64 m_targetCurrencyId = 0;
    bool m_showAllCurrencies = false;
    // The currencies shown, worked out once per answer or switch: every card reads them.
    mutable std::optional<QList<LookupItem>> m_shownCurrencies;
    int m_expandMode = 0;
    int m_generation = 0;
    QHash<QString, bool> m_opened;
    int m_revision = 0;
};
