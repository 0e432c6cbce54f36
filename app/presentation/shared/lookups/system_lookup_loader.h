#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <memory>

// Where a lookup tells its failure: the watch of the form whose load started
// it. A lookup takes it as it starts, before its first wait (a form starts
// its lookups side by side, in one go); a lookup that starts after a wait
// hands it on through starting(). A lookup started outside any form's load
// (a balance, a picker) tells no form.
class LookupFailureSink
{
public:
    static LookupFailureSink current();
    void report(const QString &message) const;

    // Calls start with this sink current: the lookups it starts report here.
    template<typename Start>
    auto starting(Start &&start) const
    {
        const Entered entered(m_watch);
        return start();
    }

private:
    friend class LookupFailureWatch;
    // The sink is current while it lives; starts nest.
    struct Entered
    {
        explicit Entered(std::shared_ptr<QString> watch);
        ~Entered();
        Entered(const Entered &) = delete;
        Entered &operator=(const Entered &) = delete;
        std::shared_ptr<QString> outer;
    };
    std::shared_ptr<QString> m_watch;
};

// The first lookup failure of a form's loads: a form keeps one across the
// wait for its lookups; the lookups it starts report to it alone.
class LookupFailureWatch
{
public:
    LookupFailureWatch();
    LookupFailureWatch(const LookupFailureWatch &) = delete;
    LookupFailureWatch &operator=(const LookupFailureWatch &) = delete;

    // Calls start, the lookups it starts reporting here.
    QCoro::Task<void> starting(const std::function<QCoro::Task<void>()> &start) const;

    // Empty while none failed.
    QString message() const { return *m_message; }

private:
    std::shared_ptr<QString> m_message;
};

// One lookup list from the server: GET path (without a query when query is
// empty), the rows of the answer in the server's order, each made an item by
// toItem; items with id 0 are dropped. Empty on any error, told to the
// current LookupFailureSink with the server's message.
// Asks the server on every call.
QCoro::Task<QList<LookupItem>> systemLoadLookups(QString path,
                                                        std::function<LookupItem(const QVariantMap &)> toItem,
                                                        QVariantMap query = {});

// The label of the item with that id, else the id's digits. The "zero means
// none" readers pass dashForZero and get "—" for the id 0 instead of "0".
QString lookupCurrencySymbol(const QList<LookupItem> &items, qint64 id, bool dashForZero);

// The first item with that id; none when the id is none or nothing matches.
std::optional<LookupItem> findLookupItem(const QList<LookupItem> &items, std::optional<qint64> id);
