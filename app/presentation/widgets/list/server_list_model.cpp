/*
 * Runs a list's fetch as a coroutine and turns its outcome into rows plus one state, with tickets
 * from m_latest deciding whether an answer still counts. Loads and rows or errors handed in by the
 * owner end alike: the rows are replaced first and the state is set after them, so a stateChanged
 * listener already sees the new rows.
 */
#include "presentation/widgets/list/server_list_model.h"

#include <QPointer>

ServerListModel::ServerListModel(QObject *parent)
    : RowListModel<QVariantMap>(parent)
{
}

ServerListModel::ServerListModel(Fetch fetch, QString errorFallback, QObject *parent)
    : RowListModel<QVariantMap>(parent)
    , m_fetch(std::move(fetch))
    , m_errorFallback(std::move(errorFallback))
{
}

QCoro::Task<void> ServerListModel::load()
{
    if (!m_fetch)
        co_return;
    QPointer<ServerListModel> self(this);
    const LatestAnswer::Ticket ticket = m_latest.next();
    // A copy in this frame: the owner may hand over another fetch, or the
    // model may go, while this one runs.
    const Fetch fetch = m_fetch;
    setState(State::loading);
    QCoro::Task<ListAnswer> request = fetch();
    ListAnswer answer = co_await std::move(request);
    // The model can be destroyed during the await, so self is tested first: m_latest is a member
    // and may not be read once the model is gone.
    if (!self || !m_latest.isLatest(ticket))
        co_return;
    if (answer.isFailure()) {
        setRows({});
        setState(State::error, answer.error().messageOr(m_errorFallback));
    } else {
        // Read before the move below, which may leave the answer's list empty.
        const bool none = answer.value().isEmpty();
        setRows(std::move(answer.value()));
        setState(none ? State::empty : State::rows);
    }
    emit answered();
}

void ServerListModel::showRows(QList<QVariantMap> rows)
{
    m_latest.invalidate();
    const bool none = rows.isEmpty();
    setRows(std::move(rows));
    setState(none ? State::empty : State::rows);
}

void ServerListModel::showError(QString error)
{
    m_latest.invalidate();
    setRows({});
    setState(State::error, error.isEmpty() ? m_errorFallback : std::move(error));
}

ListAnswer ServerListModel::answerOf(ApiResult<QVariant> result,
                                     const std::function<QList<QVariantMap>(QVariant)> &read)
{
    if (result.isFailure())
        return ListAnswer(result.error());
    return ListAnswer(read(std::move(result.value())));
}

void ServerListModel::setState(State state, QString error)
{
    // A second load during loading emits nothing; an error whose text alone changes still does.
    if (m_state == state && m_error == error)
        return;
    m_state = state;
    m_error = std::move(error);
    emit stateChanged(m_state);
}
