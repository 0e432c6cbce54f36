#include "presentation/widgets/network_image_cache.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QUrl>

NetworkImageCache *NetworkImageCache::instance()
{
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
    const bool started = m_waiting.contains(url);
    m_waiting[url].append(std::move(deliver));
    if (started)
        return;
    const QUrl address(url);
    const QString scheme = address.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        m_pixmaps.insert(url, QPixmap());
        for (const auto &call : m_waiting.take(url))
            call();
        return;
    }
    QNetworkRequest request(address);
    request.setTransferTimeout(20000);
    QNetworkReply *reply = m_network->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
        reply->deleteLater();
        QPixmap pixmap;
        if (reply->error() == QNetworkReply::NoError)
            pixmap.loadFromData(reply->readAll());
        m_pixmaps.insert(url, pixmap);
        for (const auto &call : m_waiting.take(url))
            call();
    });
}
