#include "presentation/shared/write/write_path.h"

#include "presentation/widgets/utils.h"

#include <QPointer>

WritePath::WritePath(QObject *parent)
    : QObject(parent)
    , m_doubt(new PostInDoubt(this))
{
    connect(m_doubt, &PostInDoubt::changed, this, &WritePath::changed);
    connect(m_doubt, &PostInDoubt::taken, this, &WritePath::taken);
}

std::optional<BusyLease> WritePath::lease()
{
    if (m_doubt->lookingUp())
        return std::nullopt;
    return BusyLease::take(this, m_busy, [this] { emit changed(); });
}

std::function<void(qint64, qint64)> WritePath::uploadProgress()
{
    const QPointer<WritePath> self(this);
    return [self](qint64 sent, qint64 total) {
        if (!self || !self->m_busy)
            return;
        // A page redraws per percent, not per chunk.
        const auto percent = [](qint64 part, qint64 whole) { return whole > 0 ? part * 100 / whole : -1; };
        const bool redraw = total != self->m_uploadTotal
            || percent(sent, total) != percent(self->m_uploadSent, self->m_uploadTotal);
        self->m_uploadSent = sent;
        self->m_uploadTotal = total;
        if (redraw)
            emit self->changed();
    };
}

QCoro::Task<WritePath::Outcome> WritePath::run(Write write)
{
    Outcome outcome;
    const QPointer<WritePath> self(this);
    auto busy = lease();
    if (!busy)
        co_return outcome;
    m_running = write.running;
    m_uploadSent = 0;
    m_uploadTotal = 0;
    if (!m_running.isEmpty())
        emit changed();
    // The look-up of this write, should its answer not come.
    if (!m_doubt->inDoubt())
        m_doubt->setLookUp(write.lookUp);
    QCoro::Task<bool> asked = m_doubt->mayPost();
    const bool send = co_await std::move(asked);
    if (!self || !send)
        co_return outcome;
    m_doubt->setLookUp(write.lookUp);
    outcome.sent = true;
    QCoro::Task<ApiResult<QVariant>> request = write.send();
    const ApiResult<QVariant> result = co_await std::move(request);
    if (!self)
        co_return outcome;
    m_running.clear();
    m_uploadSent = 0;
    m_uploadTotal = 0;
    busy->release();
    if (result.isSuccess()) {
        outcome.value = result.value();
        co_return outcome;
    }
    outcome.error = result.error();
    outcome.failure = m_doubt->noteFailure(result.error(), write.fallback);
    if (write.fallbackOnly && !m_doubt->inDoubt())
        outcome.failure = write.fallback;
    co_return outcome;
}

bool WritePath::failed(const Outcome &outcome)
{
    if (outcome.ok())
        return false;
    if (outcome.sent)
        Utils::showSnackBar(outcome.failure, SnackBarType::error);
    return true;
}

QCoro::Task<PostInDoubt::Found> WritePath::shownAfter(QCoro::Task<void> reload)
{
    co_await std::move(reload);
    co_return PostInDoubt::Found::shown;
}
