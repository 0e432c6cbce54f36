#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

// The voucher a user was typing when a failed renewal signed them out: the
// route its form was open on and the form's field values. Held in memory
// only, never written anywhere. The same user signing in again to the same
// server gets the form back with them; their own sign-out or another user's
// sign-in drops them.
class DraftKeeper
{
public:
    // A form's unsaved input as a map of field values; empty when it has none.
    using Snapshot = std::function<QVariantMap()>;

    // A form open now on the route being shown; forgotten when owner goes.
    void attach(QObject *owner, Snapshot snapshot);

    // A forced sign-out: keeps the input of the newest open form that has
    // any, for this user of this server. A form outside any route has no
    // page to reopen and is passed over.
    void keep(const QString &server, int userid, const QString &loginname);
    // A new session (not a renewal): the same user of the same server may
    // take the draft up; anyone else drops it.
    void signedIn(const QString &server, int userid, const QString &loginname);
    void drop();

    bool holdsDraft() const { return m_draft.has_value(); }
    // After a sign-in that may take the draft up: opens its route again on
    // top of the page shown. False when nothing waits.
    bool reopen();
    // The kept values for this form, once, when it was opened by reopen().
    std::optional<QVariantMap> take(const QObject *owner);

private:
    struct Source
    {
        QPointer<QObject> owner;
        QString route;
        QVariant arguments;
        Snapshot snapshot;
    };
    struct Draft
    {
        QString server;
        int userid = 0;
        QString loginname;
        QString route;
        QVariant arguments;
        QVariantMap values;
        bool signedInAgain = false;
        // The form that reopen() opened; only it takes the values.
        QPointer<QObject> taker;
        bool reopened = false;
    };
    void forgetGoneSources();
    static QString serverKey(const QString &server);

    QList<Source> m_sources;
    std::optional<Draft> m_draft;
};
