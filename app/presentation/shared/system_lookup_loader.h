#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

// Lookup loads that failed outside any form's load (see LookupFailureSink),
// with the server's message: every form waiting on its lookups hears them.
class LookupFailureNotice : public QObject
{
    Q_OBJECT
public:
    static LookupFailureNotice &instance();
    void report(const QString &message) { emit failed(message); }

signals:
    void failed(const QString &message);
};

// Where a lookup tells its failure: the watch whose form started it, else
// every watch that lives. A lookup takes it as it starts, before its first
// wait (a form starts its lookups side by side, in one go).
class LookupFailureSink
{
public:
    static LookupFailureSink current();
    void report(const QString &message) const;

private:
    friend class LookupFailureWatch;
    std::shared_ptr<QString> m_watch;
};

// The first lookup failure of a form's loads: a form keeps one across the
// wait for its lookups. The lookups it starts report to it alone; a failure
// told without a watch of its own (LookupFailureNotice) reaches it too.
class LookupFailureWatch
{
public:
    LookupFailureWatch();
    ~LookupFailureWatch();
    LookupFailureWatch(const LookupFailureWatch &) = delete;
    LookupFailureWatch &operator=(const LookupFailureWatch &) = delete;

    // Calls start, the lookups it starts reporting here.
    QCoro::Task<void> starting(const std::function<QCoro::Task<void>()> &start) const;

    // Empty while none failed.
    QString message() const { return *m_message; }

private:
    std::shared_ptr<QString> m_message;
    QMetaObject::Connection m_connection;
};

// One lookup list from the server: GET path (without a query when query is
// empty), the rows of the answer in the server's order, each made an item by
// toItem; items with id 0 are dropped. Empty on any error, told to the
// current LookupFailureSink with the server's message.
// Asks the server on every call.
QCoro::Task<QList<DebtorsLookupItem>> systemLoadLookups(QString path,
                                                        std::function<DebtorsLookupItem(const QVariantMap &)> toItem,
                                                        QVariantMap query = {});

// The label of the item with that id, else the id's digits. The "zero means
// none" readers pass dashForZero and get "—" for the id 0 instead of "0".
QString lookupCurrencySymbol(const QList<DebtorsLookupItem> &items, qint64 id, bool dashForZero);
