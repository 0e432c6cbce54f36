#pragma once

#include "core/async/latest_answer.h"
#include "presentation/pages/system/common/system_feature_controller.h"

#include <QList>
#include <QVariantMap>

#include <optional>

class ServerListModel;

// Base of the two rate-source pages (the rate center and the chart service's
// bindings): the mapping rows and their list, the currencies of the pickers,
// the working flag and the shape every write of a mapping takes.
class RateFeedController : public SystemFeatureController
{
    Q_OBJECT
public:
    const QList<QVariantMap> &rows() const { return m_rows; }
    const QList<QVariantMap> &currencies() const { return m_currencies; }
    // A fetch, an add, a row update or a delete runs.
    bool working() const { return m_working; }
    // The rows for the page's list.
    ServerListModel *rowsModel() const { return m_rowsModel; }

    QList<qint64> currencyIds() const;
    // A currency of the pickers as they show it.
    virtual QString currencyLabel(qint64 id) const = 0;

    // Sends a row as its editor left it.
    virtual QCoro::Task<void> updateItem(QVariantMap row) = 0;
    // A row's delete, after the user confirms.
    virtual QCoro::Task<void> removeRow(QVariantMap row) = 0;

    // A server flag that is the boolean true.
    static bool isTrue(const QVariant &value);

protected:
    // resource: the page's permission key, also its menu key.
    RateFeedController(QString resource, QObject *parent);

    // A write passes the page's own test for action first.
    bool writeAllowed(const QString &action) const;
    void setRows(QList<QVariantMap> rows);
    void setWorking(bool on);

    // A later load wins: an earlier one that answers late changes nothing.
    LatestAnswer::Ticket startLoad();
    bool isLatestLoad(LatestAnswer::Ticket ticket) const { return m_loads.isLatest(ticket); }
    // Reads the pickers' currencies (a failure keeps what they had); false when
    // the controller went meanwhile or a later load started.
    QCoro::Task<bool> loadCurrencies(LatestAnswer::Ticket ticket);

    // What a write leaves its caller: the server's answer as a record.
    struct Written
    {
        QVariantMap answer;
    };
    // One write of a mapping on the write path, working while the post runs, a
    // failure shown. None when busy, failed or the controller went meanwhile.
    QCoro::Task<std::optional<Written>> postMapping(QString path, QVariantMap body);
    // The page's gate for "delete", the user's confirmation, then the post;
    // the list is read again after it.
    QCoro::Task<void> removeMapping(QString path, QVariantMap body);
    // The page's gate for "update", the feed fetched now and the list read
    // again; working until both end. None when refused, busy, failed or the
    // controller went meanwhile.
    QCoro::Task<std::optional<Written>> fetchNow(QString path);

private:
    // The feed fetched, then on success the list read again: one write.
    QCoro::Task<ApiResult<QVariant>> fetchThenLoad(QString path);

    const QString m_resource;
    QList<QVariantMap> m_rows;
    QList<QVariantMap> m_currencies;
    bool m_working = false;
    ServerListModel *m_rowsModel;
    LatestAnswer m_loads;
};
