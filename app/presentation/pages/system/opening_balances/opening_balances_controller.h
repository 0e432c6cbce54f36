#pragma once

#include "presentation/pages/system/common/system_feature_controller.h"

#include <QList>
#include <QMap>
#include <QVariantMap>

#include <optional>

class TextController;

// The opening-balance document: its summary by account group and currency as
// the server computes it, the balances of one chosen account with the entry
// and removal of one line at a time, the lock, the deletion of the whole
// document and its spreadsheet export. The lock governs the entry form.
class OpeningBalancesController : public SystemFeatureController
{
    Q_OBJECT
public:
    static inline const QString kResource = QStringLiteral("accountEntryDocument");
    // The export's file in the private share folder; a later one gets " (1)".
    static inline const QString kExportName = QStringLiteral("opening-balances.xlsx");

    // One line of the summary table.
    struct MatrixRow
    {
        enum class Kind { group, account, residual };
        Kind kind = Kind::account;
        QString label;
        // One per document currency; none shows an empty cell.
        QList<std::optional<double>> cells;
    };

    explicit OpeningBalancesController(QObject *parent = nullptr);

    bool locked() const { return m_locked; }
    QString documentNo() const { return m_documentNo; }
    QString lastDate() const { return m_lastDate; }
    qint64 lineCount() const { return m_lineCount; }
    const QList<QVariantMap> &docCurrencies() const { return m_docCurrencies; }
    const QList<QVariantMap> &groups() const { return m_groups; }
    const QMap<QString, double> &residual() const { return m_residual; }
    const QList<QVariantMap> &accounts() const { return m_accounts; }
    const QList<QVariantMap> &opCurrencies() const { return m_opCurrencies; }
    std::optional<qint64> selectedAid() const { return m_selectedAid; }
    const QList<QVariantMap> &balances() const { return m_balances; }
    std::optional<QString> selectedBalanceKey() const { return m_selectedBalanceKey; }
    bool balancesLoading() const { return m_balancesLoading; }
    std::optional<qint64> newCurrencyId() const { return m_newCurrencyId; }
    TextController *debtorField() const { return m_debtorField; }
    TextController *creditorField() const { return m_creditorField; }

    // Not locked, and an account is chosen.
    bool formEnabled() const;
    std::optional<QVariantMap> selectedBalance() const;
    QString currencySymbol(std::optional<qint64> currencyId) const;
    QString accountLabel(qint64 accountId) const;
    double residualAt(qint64 currencyId) const;
    // The ids a picker offers: rows whose "id" is a whole number.
    QList<qint64> accountIds() const;
    QList<qint64> opCurrencyIds() const;
    // The summary: each group with its totals, its accounts, then the residual.
    QList<MatrixRow> matrix() const;

    QCoro::Task<void> load() override;
    QCoro::Task<void> loadAccountBalances(qint64 accountId);
    QCoro::Task<void> selectAccount(std::optional<qint64> accountId);
    // Selects the row, or clears the selection when it is the selected one.
    void selectBalance(const QVariantMap &row);
    bool isBalanceSelected(const QVariantMap &row) const;
    void setNewCurrencyId(std::optional<qint64> currencyId);

    QCoro::Task<void> addBalance();
    QCoro::Task<void> deleteBalanceRow();
    QCoro::Task<void> lock();
    QCoro::Task<void> unlock();
    QCoro::Task<void> deleteDocument();
    QCoro::Task<void> exportFile();
    // A line is written or the export downloads: the form's buttons and the
    // export ignore presses.
    bool busy() const { return SystemFeatureController::busy() || m_exporting; }
    // To the customer list, where accounts are made.
    void openNewAccount();
    // The path the last export was written to.
    QString lastExportPath() const { return m_lastExportPath; }

    // "id:<id>" for a row with an id, else its currency, amount and side.
    static QString balanceKey(const QVariantMap &row);
    // A balance row's amount: a number, or read from its text; 0 otherwise.
    static double balanceAmount(const QVariantMap &row);
    // A cell of "totals" or "amounts": the value under the id's text, as a number.
    static std::optional<double> amountFor(const QVariant &map, qint64 currencyId);
    // A typed amount as every amount box reads it (the language's digits and
    // marks); an empty box is 0; none when it does not read.
    static std::optional<double> readAmount(const QString &text);

private:
    QCoro::Task<void> loadAccounts();
    QCoro::Task<void> loadOpCurrencies();
    QCoro::Task<void> loadDocument();
    QCoro::Task<void> setLock(bool on);
    // After a line was added or removed: the account's balances, then the summary.
    QCoro::Task<void> reloadAfterLineChange();
    // A write of one line on the write path; unanswered, the lines are read again.
    WritePath::Write lineWrite(WritePath::Send send);

    bool m_locked = false;
    QString m_documentNo;
    QString m_lastDate;
    qint64 m_lineCount = 0;
    QList<QVariantMap> m_docCurrencies;
    QList<QVariantMap> m_groups;
    QMap<QString, double> m_residual;
    QList<QVariantMap> m_accounts;
    QList<QVariantMap> m_opCurrencies;
    std::optional<qint64> m_selectedAid;
    QList<QVariantMap> m_balances;
    std::optional<QString> m_selectedBalanceKey;
    bool m_balancesLoading = false;
    std::optional<qint64> m_newCurrencyId;
    TextController *m_debtorField;
    TextController *m_creditorField;
    QString m_lastExportPath;
    bool m_exporting = false;
};
