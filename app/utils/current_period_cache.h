#pragma once

#include "core/async/shared_run.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QVariantMap>

#include <optional>

// The id of the current financial period, as "/periods" tells it: the first
// row whose "status" is 0. Kept for the life of the program (sign-out keeps
// it); only refresh() asks the server again. A failed request gives 1, and
// that 1 stays cached like any answer until the next refresh.
class CurrentPeriodCache
{
public:
    // The cached id, else one request (shared by every caller while it runs).
    QCoro::Task<qint64> resolve();
    // Forgets the cached id and asks again.
    QCoro::Task<qint64> refresh();

    std::optional<qint64> cached() const { return m_value; }
    // What query builders send: the cached id, 1 when there is none.
    qint64 idOrDefault() const { return m_value.value_or(1); }

    // The id of the first open row; 1 when it has no id or no row is open.
    static qint64 fromRows(const QList<QVariantMap> &rows);
    // "status" counts as open when it is a number whose integer part is 0 or
    // a text that reads as the whole number 0.
    static bool isOpen(const QVariantMap &row);

    void resetForTest() { m_value.reset(); }

private:
    QCoro::Task<qint64> settle(QCoro::Task<qint64> run);
    static QCoro::Task<qint64> fetch();

    std::optional<qint64> m_value;
    SharedRun<qint64> m_run;
};
