/*
 * Carries the values of one form across a sign-out and back. Forms register a snapshot function
 * with attach(); keep() stores one form's values, signedIn() confirms or discards them, reopen()
 * navigates to the form's route, and take() hands the values over once. Each step after keep()
 * relies on flags in m_draft set by the one before.
 */
#include "core/session/draft_keeper.h"

#include "core/navigation/router.h"

void DraftKeeper::attach(QObject *owner, Snapshot snapshot)
{
    forgetGoneSources();
    if (!owner || !snapshot)
        return;
    // The route being opened is the top of the stack while its controllers start.
    const Router &router = Router::instance();
    m_sources.append(Source{owner, router.currentRoute(), router.rawArguments(), std::move(snapshot)});
    // The form that reopen() asked for is the first one to start on its route.
    if (m_draft && m_draft->reopened && !m_draft->taker && m_sources.last().route == m_draft->route)
        m_draft->taker = owner;
}

void DraftKeeper::keep(const QString &server, int userid, const QString &loginname)
{
    forgetGoneSources();
    // Newest first: the last attached form with a route and non-empty values wins. If there is
    // none, an earlier draft is dropped as well.
    for (qsizetype i = m_sources.size() - 1; i >= 0; --i) {
        const Source &source = m_sources.at(i);
        if (source.route.isEmpty())
            continue;
        QVariantMap values = source.snapshot();
        if (values.isEmpty())
            continue;
        m_draft = Draft{serverKey(server), userid, loginname, source.route, source.arguments,
                        std::move(values)};
        return;
    }
    m_draft.reset();
}

void DraftKeeper::signedIn(const QString &server, int userid, const QString &loginname)
{
    if (!m_draft)
        return;
    // All three must match, the login name in any letter case; another user's sign-in discards the
    // draft.
    const bool same = m_draft->server == serverKey(server) && m_draft->userid == userid
                      && m_draft->loginname.compare(loginname, Qt::CaseInsensitive) == 0;
    if (!same) {
        m_draft.reset();
        return;
    }
    m_draft->signedInAgain = true;
}

void DraftKeeper::drop()
{
    m_draft.reset();
}

bool DraftKeeper::reopen()
{
    if (!m_draft || !m_draft->signedInAgain || m_draft->reopened)
        return false;
    // Set before navigating, since attach() names a taker only once this is true. Route and
    // arguments are copied because take() resets the draft.
    m_draft->reopened = true;
    const QString route = m_draft->route;
    const QVariant arguments = m_draft->arguments;
    if (Router::instance().toNamed(route, arguments))
        return true;
    m_draft.reset();
    return false;
}

std::optional<QVariantMap> DraftKeeper::take(const QObject *owner)
{
    // A null owner is turned away first, as it would equal a taker not yet set.
    if (!m_draft || !owner || m_draft->taker != owner)
        return std::nullopt;
    QVariantMap values = std::move(m_draft->values);
    m_draft.reset();
    return values;
}

void DraftKeeper::forgetGoneSources()
{
    m_sources.removeIf([](const Source &source) { return source.owner.isNull(); });
}

// " Srv/App// " becomes "srv/app", so spelling differences do not lose a draft.
QString DraftKeeper::serverKey(const QString &server)
{
    QString key = server.trimmed();
    while (key.endsWith(u'/'))
        key.chop(1);
    return key.toLower();
}
