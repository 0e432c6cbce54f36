#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

// One press, one request: a write takes the owner's busy flag for as long as it
// runs; a second press while the flag is held gets no lease and does nothing.
// The lease gives the flag back when it ends, unless the owner is gone by then
// (a coroutine may outlive its controller).
//
//   auto lease = BusyLease::take(this, m_busy, [this] { emit changed(); });
//   if (!lease) co_return;
class BusyLease
{
public:
    static std::optional<BusyLease> take(QObject *owner, bool &flag, std::function<void()> onChange = {})
    {
        if (flag)
            return std::nullopt;
        flag = true;
        if (onChange)
            onChange();
        return BusyLease(owner, &flag, std::move(onChange));
    }

    BusyLease(BusyLease &&other) noexcept
        : m_owner(std::move(other.m_owner))
        , m_flag(std::exchange(other.m_flag, nullptr))
        , m_onChange(std::move(other.m_onChange))
    {
    }
    BusyLease &operator=(BusyLease &&) = delete;
    BusyLease(const BusyLease &) = delete;
    BusyLease &operator=(const BusyLease &) = delete;

    ~BusyLease() { release(); }

    // Gives the flag back early (before a navigation that may end the owner).
    void release()
    {
        if (!m_flag)
            return;
        bool *flag = std::exchange(m_flag, nullptr);
        if (!m_owner)
            return;
        *flag = false;
        if (m_onChange)
            m_onChange();
    }

private:
    BusyLease(QObject *owner, bool *flag, std::function<void()> onChange)
        : m_owner(owner)
        , m_flag(flag)
        , m_onChange(std::move(onChange))
    {
    }

    QPointer<QObject> m_owner;
    bool *m_flag = nullptr;
    std::function<void()> m_onChange;
};
