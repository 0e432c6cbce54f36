#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

// Lookup loads that failed, with the server's message, for the forms that
// wait on them: a form whose selects stay empty says why and offers Retry.
class LookupFailureNotice : public QObject
{
    Q_OBJECT
public:
    static LookupFailureNotice &instance();
    void report(const QString &message) { emit failed(message); }

signals:
    void failed(const QString &message);
};

// The first lookup failure reported while it lives: a form keeps one across
// the wait for its lookups.
class LookupFailureWatch
{
public:
    LookupFailureWatch();
    ~LookupFailureWatch();
    LookupFailureWatch(const LookupFailureWatch &) = delete;
    LookupFailureWatch &operator=(const LookupFailureWatch &) = delete;

    // Empty while none failed.
    QString message() const { return *m_message; }

private:
    std::shared_ptr<QString> m_message;
    QMetaObject::Connection m_connection;
};

// One lookup list from the server: GET path (without a query when query is
// empty), the rows of the answer in the server's order, each made an item by
// toItem; items with id 0 are dropped. Empty on any error, told to
// LookupFailureNotice with the server's message.
// Asks the server on every call.
QCoro::Task<QList<DebtorsLookupItem>> systemLoadLookups(QString path,
                                                        std::function<DebtorsLookupItem(const QVariantMap &)> toItem,
                                                        QVariantMap query = {});

// The label of the item with that id, else the id's digits. The "zero means
// none" readers pass dashForZero and get "—" for the id 0 instead of "0".
QString lookupCurrencySymbol(const QList<DebtorsLookupItem> &items, qint64 id, bool dashForZero);
