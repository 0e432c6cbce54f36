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

// One currency's sum of a side.
struct DailyCurrencyTotal
{
    qint64 currencyId = 0;
    // A figure that cannot be read is left out and marks it.
    FigureTotal total;

    bool operator==(const DailyCurrencyTotal &) const = default;
};

// The money received and paid out on one day, in cash, through banks and by
// cheque: both sides come from one request and are split here, totalled per
// currency, printed as one table and exported side by side.
class DailyReceiptsPaymentsController : public ReportController
{
    Q_OBJECT
public:
    static constexpr int receiptsTab = 0;
    static constexpr int paymentsTab = 1;

    explicit DailyReceiptsPaymentsController(QObject *parent = nullptr);

    void onInit() override;

    static QStringList receiveValues();
    static QStringList payValues();
    // "Cash", "Bank" or "Cheque" by the value's ending; else the value.
    static QString typeLabel(const QString &type);

    const QList<QVariantMap> &receipts() const { return m_receipts; }
    const QList<QVariantMap> &payments() const { return m_payments; }
    QString date() const { return m_date; }
    bool allCurrencies() const { return m_allCurrencies; }
    std::optional<qint64> currencyId() const { return m_currencyId; }
    QStringList receiveTypes() const { return m_receiveTypes; }
    QStringList payTypes() const { return m_payTypes; }
    int tabIndex() const { return m_tabIndex; }
    // The rows of the visible tab.
    const QList<QVariantMap> &shownRows() const { return m_tabIndex == paymentsTab ? m_payments : m_receipts; }
    RowListModel<QVariantMap> *shown() const { return m_shown; }

    void setDate(const QString &date);
    void setAllCurrencies(bool on);
    void setCurrencyId(std::optional<qint64> id);
    // Adds the type to its side's set, or takes it out; the set keeps the order of addition.
    void setTypeChosen(const QString &type, bool chosen);
    void setTabIndex(int index);

    QString reportTitle() const override;
    QVariantMap query() const;
    // Says why the filters cannot be sent.
    bool validate() const;
    QList<DailyCurrencyTotal> receiptTotals() const { return groupByCurrency(m_receipts); }
    QList<DailyCurrencyTotal> paymentTotals() const { return groupByCurrency(m_payments); }
    static QList<DailyCurrencyTotal> groupByCurrency(const QList<QVariantMap> &rows);
    QString filterSummary() const;
    QString currencyLabel(qint64 id) const;
    // The time part of "createdAt"; none when shorter than a date and time.
    static QString timeOf(const QString &createdAt);
    void resetFilters();
    // "receive" or "pay".
    QCoro::Task<void> exportExcel(QString side);
    QCoro::Task<void> printShare();
    QStringList printHeaders() const;
    QList<QStringList> printLines() const;

protected:
    bool readyToLoad() override { return validate(); }
    QCoro::Task<ApiResult<QVariant>> fetch() override;
    void showAnswer(const QVariant &body) override;
    void showFailure() override;

private:
    QCoro::Task<void> writeExport(QString side);
    QCoro::Task<void> writePrint();
    void showRows();

    RowListModel<QVariantMap> *m_shown;
    QList<QVariantMap> m_receipts;
    QList<QVariantMap> m_payments;
    QString m_date;
    bool m_allCurrencies = true;
    std::optional<qint64> m_currencyId;
    QStringList m_receiveTypes = receiveValues();
    QStringList m_payTypes = payValues();
    int m_tabIndex = receiptsTab;
};
