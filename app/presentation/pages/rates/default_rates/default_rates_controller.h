#pragma once

#include "core/async/latest_answer.h"
#include "core/navigation/page_controller.h"
#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/shared/remittances/remittance_default_rate.h"
#include "presentation/shared/write/write_path.h"

#include <QCoro/QCoroTask>
#include <QVariantMap>

#include <optional>

class ServerListModel;

// The default rates of the branch (agent 0) and of each remittance agent: the
// rows of both, filtered by one currency filter, and the save of one edited row.
class DefaultRatesController : public PageController
{
    Q_OBJECT
public:
    explicit DefaultRatesController(QObject *parent = nullptr);

    void onInit() override;

    bool loading() const { return m_loading; }
    // A row's save runs (or its look-up): one at a time, with the doubt step.
    bool saving() const { return m_writes->busy(); }
    QString error() const { return m_error; }
    QString search() const { return m_search; }
    const QList<RemittDefaultRate> &rows() const { return m_rows; }
    const QList<LookupItem> &agents() const { return m_agents; }
    std::optional<qint64> selectedAid() const { return m_selectedAid; }
    bool canUpdate() const;

    // The listed rows of each tab, as models of {"index": the row's place in rows()}.
    ServerListModel *branchRows() const { return m_branchRows; }
    ServerListModel *agentRows() const { return m_agentRows; }
    // The row behind a listed model row.
    std::optional<RemittDefaultRate> rowAt(const QVariantMap &listed) const;

    QCoro::Task<void> load();
    // The agent's rows that pass the currency filter.
    QList<RemittDefaultRate> rowsForAid(qint64 aid) const;
    void selectAgent(std::optional<qint64> aid);
    void setSearch(const QString &text);
    // True when the server took the row.
    QCoro::Task<bool> saveRow(RemittDefaultRate row, QVariantMap body);

    // A rate as the cards show it: whole numbers without a point, else at most four decimals.
    static QString fmtRate(double rate);
    // The shortest plain decimal text that reads back as the same number (the edit fields).
    static QString exactRate(double rate);
    // "—" when blank; the display date and "HH:mm", or the display date, or the text unchanged.
    static QString fmtChangeTime(const QString &text);
    // A typed rate: "," removed, 0 when unreadable.
    static double parseRate(const QString &text);
    // The 16-key body of a save; a range not given keeps the row's.
    static QVariantMap toUpdateBody(const RemittDefaultRate &row, double buyRate, double midRate, double sellRate,
                                    std::optional<double> minBuyRate = std::nullopt,
                                    std::optional<double> maxBuyRate = std::nullopt,
                                    std::optional<double> minSellRate = std::nullopt,
                                    std::optional<double> maxSellRate = std::nullopt);

private:
    bool listed(const RemittDefaultRate &row, qint64 aid) const;
    void refreshLists();

    bool m_loading = true;
    QString m_error;
    QString m_search;
    QList<RemittDefaultRate> m_rows;
    QList<LookupItem> m_agents;
    std::optional<qint64> m_selectedAid;
    ServerListModel *m_branchRows;
    ServerListModel *m_agentRows;
    WritePath *m_writes;
    LatestAnswer m_latest;
};
