#pragma once

#include "core/async/async_bell.h"
#include "core/error_hooks.h"

#include <QCoroSignal>
#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

// Callers that ask for the same load while it runs share one request: the
// first starts it, the others wait for its answer. restart() starts a new run
// even while one is in flight; the older run's answer is then dropped and
// everyone waiting gets the newer one.
//
//   const qint64 id = co_await m_run.join([] { return fetchPeriod(); });
template<typename T>
class SharedRun
{
public:
    using Load = std::function<QCoro::Task<T>()>;

    bool running() const { return m_state->running; }

    QCoro::Task<T> join(Load load)
    {
        if (m_state->running)
            return wait(m_state);
        return restart(std::move(load));
    }

    QCoro::Task<T> restart(Load load)
    {
        const std::shared_ptr<State> state = m_state;
        const quint64 generation = ++state->generation;
        state->running = true;
        fireAndForget(drive(state, generation, std::move(load)));
        return wait(state);
    }

private:
    struct State
    {
        AsyncBell bell;
        quint64 generation = 0;
        bool running = false;
        T value{};
    };

    static QCoro::Task<void> drive(std::shared_ptr<State> state, quint64 generation, Load load)
    {
        QCoro::Task<T> task = load();
        T value = co_await std::move(task);
        if (state->generation != generation)
            co_return; // a newer run answers for it
        state->running = false;
        state->value = std::move(value);
        state->bell.ring();
    }

    static QCoro::Task<T> wait(std::shared_ptr<State> state)
    {
        if (state->running)
            co_await qCoro(&state->bell, &AsyncBell::rung);
        co_return state->value;
    }

    std::shared_ptr<State> m_state = std::make_shared<State>();
};
