#pragma once

#include "core/async/latest_answer.h"
#include "core/network/api_result.h"
#include "presentation/widgets/list/row_list_model.h"

#include <QCoro/QCoroTask>
#include <QVariantMap>

#include <functional>

// What one fetch of a list answers: the server's rows, or its failure.
using ListAnswer = ApiResult<QList<QVariantMap>>;

// The list base: every list of server rows, and every register page of the
// feature areas, is built on it. The owner (a controller) hands it a fetch and
// the text to show for a failure without a message; the kit itself never calls
// the server. load() runs the one routine of a list: take a ticket, show
// loading, await the fetch, drop the answer when a newer load started or the
// model is gone, then take the rows (or the error) and tell the views.
//
// Views follow the signals: rows through the model's row signals (only what
// changed), the rest through stateChanged. RecordListArea is the view of registers and sheets.
class ServerListModel : public RowListModel<QVariantMap>
{
    Q_OBJECT
public:
    // idle: nothing loaded yet; rows / empty: the last answer's rows.
    enum class State { idle, loading, rows, empty, error };
    Q_ENUM(State)

    using Fetch = std::function<QCoro::Task<ListAnswer>()>;

    explicit ServerListModel(QObject *parent = nullptr);
    ServerListModel(Fetch fetch, QString errorFallback, QObject *parent = nullptr);

    void setFetch(Fetch fetch) { m_fetch = std::move(fetch); }
    // Shown for a failure that brings no message of its own.
    void setErrorFallback(QString text) { m_errorFallback = std::move(text); }
    QString errorFallback() const { return m_errorFallback; }

    // Runs the fetch once. A later load (or showRows) wins: the answer of an
    // earlier one that comes late is dropped. The rows stay until an answer.
    QCoro::Task<void> load();
    // Rows the owner already holds (no server); drops loads in flight.
    void showRows(QList<QVariantMap> rows);
    // A failure the owner already holds (no server); drops loads in flight.
    void showError(QString error);

    State state() const { return m_state; }
    bool loading() const { return m_state == State::loading; }
    // The failure text while the state is error, else empty.
    QString error() const { return m_error; }

    // The server's rows of an answer read with read, or its failure as it came.
    static ListAnswer answerOf(ApiResult<QVariant> result, const std::function<QList<QVariantMap>(QVariant)> &read);

signals:
    void stateChanged(ServerListModel::State state);
    // A load's answer was taken (rows or error); a dropped answer says nothing.
    void answered();

private:
    using RowListModel<QVariantMap>::setRows;
    void setState(State state, QString error = {});

    Fetch m_fetch;
    QString m_errorFallback;
    State m_state = State::idle;
    QString m_error;
    LatestAnswer m_latest;
};
