#pragma once

#include <QtGlobal>

// Latest answer wins: every run of a search or lookup takes a ticket, and only
// the newest ticket may write its answer. An older reply that arrives late is
// dropped instead of overwriting what the user asked for since.
//
//   const auto ticket = m_search.next();
//   auto result = co_await repo->get(...);
//   if (!self || !m_search.isLatest(ticket)) co_return;
class LatestAnswer
{
public:
    using Ticket = quint64;

    Ticket next() { return ++m_generation; }
    bool isLatest(Ticket ticket) const { return ticket == m_generation; }
    // Drops every run still in flight (a reset, a page leaving its account).
    void invalidate() { ++m_generation; }

private:
    Ticket m_generation = 0;
};
