#pragma once

#include "core/async/busy_lease.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QtGlobal>

#include <functional>
#include <optional>

struct ErrorResponse;

// The answer to a save pressed while an earlier create may exist on the
// server: save again, or the search was shown (with the voucher chosen in it).
// Without a doubt the answer is to save.
struct UnansweredCreateAnswer
{
    bool saveAgain = false;
    std::optional<qint64> found;
};

// What every voucher form's life shares: which voucher the form shows (a
// ticket that every load and New moves on), the save or delete that runs, and
// a create whose answer never came.
class VoucherLifeCycle
{
public:
    using Ticket = quint64;

    // A save or a delete runs: the form keeps its voucher until the server
    // answers, so navigation, New, Search and Load do nothing meanwhile.
    bool busy() const { return m_saving || m_deleting; }
    bool saving() const { return m_saving; }
    bool deleting() const { return m_deleting; }
    std::optional<BusyLease> takeSave(QObject *owner, std::function<void()> onChange = {})
    {
        return BusyLease::take(owner, m_saving, std::move(onChange));
    }
    std::optional<BusyLease> takeDelete(QObject *owner, std::function<void()> onChange = {})
    {
        return BusyLease::take(owner, m_deleting, std::move(onChange));
    }

    // The voucher on screen: an answer applies only while its ticket is the
    // one shown.
    Ticket shown() const { return m_shown; }
    bool stillShows(Ticket ticket) const { return ticket == m_shown; }
    // Another voucher (a load, New): the typed one and its doubt go.
    void moveOn()
    {
        ++m_shown;
        m_createInDoubt = false;
    }

    // A create that failed without a status after it was sent may have been
    // saved: nothing more is sent until the user has looked or confirmed.
    bool createInDoubt() const { return m_createInDoubt; }
    // Notes a failed save; true when it leaves the create in doubt.
    bool noteSaveFailure(bool created, const ErrorResponse &error);
    void clearDoubt() { m_createInDoubt = false; }

    // Before a create: while in doubt, asks whether to save again and on no
    // shows the voucher search of regType. Either way the doubt is settled.
    QCoro::Task<UnansweredCreateAnswer> confirmCreate(QObject *owner, int regType);
    // The same step as a save takes it: true to send the create. Otherwise
    // the save's lease is given back and the voucher the search found, if
    // any, is opened.
    QCoro::Task<bool> mayCreate(QObject *owner, int regType, BusyLease &lease,
                                std::function<void(std::optional<qint64>)> openFound);

private:
    bool m_saving = false;
    bool m_deleting = false;
    bool m_createInDoubt = false;
    Ticket m_shown = 0;
};
