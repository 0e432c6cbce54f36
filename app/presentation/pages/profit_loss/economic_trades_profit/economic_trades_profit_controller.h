#pragma once

#include "presentation/shared/money/figure_total.h"
#include "presentation/shared/report/report_controller.h"
#include "presentation/widgets/list/row_list_model.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariantMap>

class AppLocalizations;

// The economic profit of the currency trades per day or per month: each row
// in the branch's base currency and in the display currency, with their
// sums; the server's spreadsheet of the range.
class EconomicTradesProfitController : public ReportController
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

    bool dailyMode() const { return m_dailyMode; }
    RowListModel<QVariantMap> *rows() const { return m_rows; }
    QString baseCurrencySymbol() const { return m_baseCurrencySymbol; }
    QString branchBaseSymbol() const { return m_branchBaseSymbol; }

    void setDailyMode(bool daily);

    QString reportTitle() const override;
    QCoro::Task<void> exportExcel(const AppLocalizations &loc);
    // The common query with the display currency; "groupBy" when given.
    QVariantMap query(const QString &groupBy = {}) const;

    FigureTotal totalPnl() const;
    FigureTotal totalUsdPnl() const;
    QString displayLabel(const AppLocalizations &loc) const;
    QString branchLabel(const AppLocalizations &loc) const;
    QString filterSummary(const AppLocalizations &loc) const;
    // "date", else "month", else "period"; a full date in the chosen calendar.
    static QString rowLabel(const QVariantMap &row);

protected:
    bool readyToLoad() override;
    QCoro::Task<ApiResult<QVariant>> fetch() override;
    void showAnswer(const QVariant &body) override;
    void showFailure() override;

private:
    QCoro::Task<void> writeExport(const AppLocalizations &loc);

    RowListModel<QVariantMap> *m_rows;
    bool m_dailyMode = true;
    QString m_baseCurrencySymbol;
    QString m_branchBaseSymbol;
};
