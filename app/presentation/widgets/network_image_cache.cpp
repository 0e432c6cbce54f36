/*
 * Fetches pictures by address and keeps one result for each, with a null pixmap for a failure.
 * load() answers from the cache, joins a fetch under way or starts one; the result is stored first
 * and the waiting callbacks run after it.
 */
#include "presentation/widgets/network_image_cache.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <QUrl>

NetworkImageCache *NetworkImageCache::instance()
{
    // The cache is a child of the application object and goes with it; the QPointer then reads
    // null instead of dangling.
    static QPointer<NetworkImageCache> cache;
    if (!cache)
        cache = new NetworkImageCache(QCoreApplication::instance());
    return cache;
}

NetworkImageCache::NetworkImageCache(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
}

void NetworkImageCache::load(const QString &url, QObject *receiver, std::function<void(const QPixmap &)> done)
{
    QPointer<QObject> target(receiver);
    auto deliver = [this, url, target, done = std::move(done)] {
        if (target)
            done(m_pixmaps.value(url));
    };
    if (m_pixmaps.contains(url)) {
        deliver();
        return;
    }
    // Read before the next line, because m_waiting[url] creates the entry.
    const bool started = m_waiting.contains(url);
    m_waiting[url].append(std::move(deliver));
    if (started)
        return;
    const QUrl address(url);
    const QString scheme = address.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        m_pixmaps.insert(url, QPixmap());
        // take() empties the entry before the calls run, so a callback may call load() again
        // without changing the list being walked.
        for (const auto &call : m_waiting.take(url))
            call();
        return;
    }
    QNetworkRequest request(address);
    // This timeout starts over whenever bytes move, so it catches stalls only; the timer below
    // bounds the whole fetch.
    request.setTransferTimeout(20000);
    QNetworkReply *reply = m_network->get(request);
    // A server that trickles bytes or sends a huge body is cut off.
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    deadline->start(deadlineMs);
    const qint64 limit = maxBytes;
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, limit](qint64 received, qint64 total) {
        if (received > limit || total > limit)
            reply->abort();
    });
    // abort() ends up here too, so waiters are also answered after a cut-off.
    connect(reply, &QNetworkReply::finished, this, [this, reply, url, limit] {
        reply->deleteLater();
        QPixmap pixmap;
        // A reply may arrive whole before its size is seen on the way.
        const QByteArray bytes = reply->error() == QNetworkReply::NoError ? reply->read(limit + 1) : QByteArray();
        if (!bytes.isEmpty() && bytes.size() <= limit)
            pixmap.loadFromData(bytes);
        m_pixmaps.insert(url, pixmap);
        for (const auto &call : m_waiting.take(url))
            call();
    });
}
