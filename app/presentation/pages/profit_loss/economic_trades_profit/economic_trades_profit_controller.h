#pragma once

#include "core/async/latest_answer.h"
#include "core/navigation/page_controller.h"
#include "presentation/widgets/list/row_list_model.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariantMap>

class AppLocalizations;

// The economic profit of the currency trades per day or per month: each row
// in the branch's base currency and in the display currency, with their
// sums; the server's spreadsheet of the range.
class EconomicTradesProfitController : public PageController
{
    Q_OBJECT
public:
    // The currency the server reports the display amounts in; fixed, neither
    // the profile's base currency nor the overall report's 0.
    static constexpr qint64 kDisplayCurrencyId = 77;
    // The longest range, both days counted.
    static constexpr int kMaxDays = 400;

    explicit EconomicTradesProfitController(QObject *parent = nullptr);

    void onInit() override;

    bool loading() const { return m_loading; }
    QString error() const { return m_error; }
    QString fromDate() const { return m_fromDate; }
    QString toDate() const { return m_toDate; }
    bool dailyMode() const { return m_dailyMode; }
    RowListModel<QVariantMap> *rows() const { return m_rows; }
    QString baseCurrencySymbol() const { return m_baseCurrencySymbol; }
    QString branchBaseSymbol() const { return m_branchBaseSymbol; }

    void setFromDate(const QString &date);
    void setToDate(const QString &date);
    void setDailyMode(bool daily);

    // Latest load wins.
    QCoro::Task<void> load();
    QCoro::Task<void> exportExcel(const AppLocalizations &loc);
    // The common query with the display currency; "groupBy" when given.
    QVariantMap query(const QString &groupBy = {}) const;

    double totalPnl() const;
    double totalUsdPnl() const;
    QString displayLabel(const AppLocalizations &loc) const;
    QString branchLabel(const AppLocalizations &loc) const;
    QString filterSummary(const AppLocalizations &loc) const;
    // "date", else "month", else "period"; a full date in the chosen calendar.
    static QString rowLabel(const QVariantMap &row);

private:
    double sumOf(const QString &key) const;

    RowListModel<QVariantMap> *m_rows;
    LatestAnswer m_load;
    bool m_loading = false;
    QString m_error;
    QString m_fromDate;
    QString m_toDate;
    bool m_dailyMode = true;
    QString m_baseCurrencySymbol;
    QString m_branchBaseSymbol;
};
