#pragma once

#include "core/async/busy_lease.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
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

// The voucher a form opens on, read from its binding or its route; a route
// argument of the wrong kind is a failure the form shows.
struct VoucherStart
{
    std::optional<qint64> number;
    QString failure;
    bool failed() const { return !failure.isEmpty(); }
};

// What every voucher form's life shares: which voucher the form shows (a
// ticket that every load and New moves on), the save or delete that runs, a
// create whose answer never came, the open-new-after-save switch and the
// print or export that runs.
class RecordLifeCycle
{
public:
    using Ticket = quint64;

    // How a route argument that is not a number is taken.
    enum class TextArgument { skipped, fails };

    explicit RecordLifeCycle(bool openNewAfterSave = true) : m_openNewAfterSave(openNewAfterSave) {}

    // The number the form's binding was given, else the first of keys in the
    // open route's arguments that holds a number. With TextArgument::fails
    // the first key holding anything else stops the reading with a failure.
    static VoucherStart startNumber(std::optional<qint64> given, const QStringList &keys,
                                    TextArgument text = TextArgument::skipped);
    // One argument read the strict way: none when absent or null, a failure
    // when it is not a number, else the number cut toward zero.
    static VoucherStart numberArgument(const QVariant &arguments, const QString &key);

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

    // A print or export runs: a second press waits for it.
    std::optional<BusyLease> takePrint(QObject *owner) { return BusyLease::take(owner, m_printing); }

    // A saved voucher makes way for a new one. A save reads the switch before
    // its request: what the user saw when pressing Save holds.
    bool openNewAfterSave() const { return m_openNewAfterSave; }
    // False when the switch held that value already.
    bool setOpenNewAfterSave(bool on)
    {
        if (on == m_openNewAfterSave)
            return false;
        m_openNewAfterSave = on;
        return true;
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
    bool m_printing = false;
    bool m_openNewAfterSave = true;
    bool m_createInDoubt = false;
    Ticket m_shown = 0;
};
