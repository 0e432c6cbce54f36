#pragma once

#include "presentation/shared/money/figure_total.h"
#include "presentation/shared/report/report_controller.h"
#include "presentation/widgets/list/row_list_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The capital accounts of the branch (ledgers 51 to 54, subsidiaries 1 to
// 10) with their balances in the base currency: searched, filtered and
// totalled here; shared as text and printed by the server.
class CapitalController : public ReportController
{
    Q_OBJECT
public:
    explicit CapitalController(QObject *parent = nullptr);

    void onInit() override;

    const QList<QVariantMap> &rows() const { return m_rows; }
    QString search() const { return m_search; }
    bool hideZero() const { return m_hideZero; }
    bool searchOpen() const { return m_searchOpen; }
    // The rows shown, in the server's order, as a model for the list.
    RowListModel<QVariantMap> *visibleModel() const { return m_visible; }

    void setSearch(const QString &text);
    void setHideZero(bool on);
    // Closing the search empties it.
    void toggleSearch();

    QString reportTitle() const override;
    QCoro::Task<void> shareSummary();
    // Needs the print right on the capital report.
    QCoro::Task<void> printShare();

    QVariantMap query() const;
    static double balanceOf(const QVariantMap &row);
    static QString codeOf(const QVariantMap &row);
    static QString nameOf(const QVariantMap &row);
    QList<QVariantMap> visible() const;
    // An unreadable balance is left out and marks the total.
    FigureTotal total() const;
    static QString baseSymbol();
    QString amountHeading() const;
    QString filterSummary() const;
    QString shareText() const;
    QStringList printColumns() const;
    QList<QStringList> printLines() const;

protected:
    QCoro::Task<ApiResult<QVariant>> fetch() override;
    void showAnswer(const QVariant &body) override;
    void showFailure() override;

private:
    QCoro::Task<void> writePrint();
    void showRows(QList<QVariantMap> rows);
    void refreshVisible();

    RowListModel<QVariantMap> *m_visible;
    QList<QVariantMap> m_rows;
    QString m_search;
    bool m_hideZero = false;
    bool m_searchOpen = false;
};
