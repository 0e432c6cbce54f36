#pragma once

#include "presentation/shared/money/figure_total.h"
#include "presentation/shared/report/report_controller.h"
#include "presentation/widgets/list/row_list_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class AppLocalizations;

// The trial balance of one currency: every account of the chosen level with
// its debit and credit turnover and its closing balance split into a debit
// and a credit balance. The server computes the rows; zero balances are
// hidden and the totals summed here.
class TrialBalanceController : public ReportController
{
    Q_OBJECT
public:
    struct Amounts
    {
        double debit = 0.0;
        double credit = 0.0;
        double balance = 0.0;
        qint64 currencyId = 0;
    };

    explicit TrialBalanceController(QObject *parent = nullptr);

    void onInit() override;

    const QList<QVariantMap> &rows() const { return m_rows; }
    // The rows shown, in the server's order, as a model for the list.
    RowListModel<QVariantMap> *visibleModel() const { return m_visible; }
    QList<QVariantMap> visibleRows() const;
    std::optional<qint64> currencyId() const { return m_currencyId; }
    QString accountLevel() const { return m_accountLevel; }
    bool useDateRange() const { return m_useDateRange; }
    bool onlyCustomers() const { return m_onlyCustomers; }
    bool hideZero() const { return m_hideZero; }

    // The filter sheet: each stores its value only; Show loads.
    void setCurrencyId(std::optional<qint64> id);
    void setAccountLevel(const QString &level);
    void setUseDateRange(bool on);
    void setOnlyCustomers(bool on);
    // The level bar: another level loads at once, the same one does nothing.
    QCoro::Task<void> setLevel(QString level);
    QCoro::Task<void> toggleOnlyCustomers(bool on);
    // Filters the shown rows again; never asks the server.
    void toggleHideZero(bool on);

    QString reportTitle() const override;
    QCoro::Task<void> exportExcel();
    QCoro::Task<void> printShare();

    QVariantMap query() const;
    static QStringList levels();
    static QString levelLabel(const AppLocalizations &loc, const QString &level);
    static std::optional<QVariantMap> currencyMap(const QVariantMap &row);
    static Amounts amountsOf(const QVariantMap &row);
    static double balanceOf(const QVariantMap &row);
    // The balance below 0 negated, else 0; the balance above 0, else 0. An
    // unreadable balance (NaN) comes back as it is on both sides.
    static double debitBalanceOf(double balance);
    static double creditBalanceOf(double balance);
    QString currencySymbol(qint64 id) const;

    // Totals of the shown rows; an unreadable figure is left out and marks them.
    FigureTotal totalDebit() const;
    FigureTotal totalCredit() const;
    FigureTotal totalDebitBalance() const;
    FigureTotal totalCreditBalance() const;
    QString filterSummary() const;
    QStringList printColumns() const;
    QList<QStringList> printLines() const;
    static QList<bool> printNumericColumns();

protected:
    bool readyToLoad() override;
    QCoro::Task<ApiResult<QVariant>> fetch() override;
    void showAnswer(const QVariant &body) override;
    void showFailure() override;
    void currenciesLoaded() override;

private:
    QCoro::Task<void> writeExport();
    QCoro::Task<void> writePrint();
    void showRows(QList<QVariantMap> rows);
    void refreshVisible();

    RowListModel<QVariantMap> *m_visible;
    QList<QVariantMap> m_rows;
    std::optional<qint64> m_currencyId;
    QString m_accountLevel = QStringLiteral("ledger");
    bool m_useDateRange = false;
    bool m_onlyCustomers = false;
    bool m_hideZero = false;
};
