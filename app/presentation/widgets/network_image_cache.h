#pragma once

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QString>

#include <functional>

class QNetworkAccessManager;

// Small pictures by address (currency flags), fetched once per run and kept.
// Only http and https addresses are fetched, without any credentials; a
// picture that fails gives a null pixmap, and is not asked for again.
class NetworkImageCache : public QObject
{
    Q_OBJECT
public:
    static NetworkImageCache *instance();

    // The picture when it is already here (null while unknown or failed).
    QPixmap cached(const QString &url) const { return m_pixmaps.value(url); }
    bool isKnown(const QString &url) const { return m_pixmaps.contains(url); }
    // Calls done on receiver's thread once the picture is here (at once when
    // it already is); nothing when receiver is gone by then.
    void load(const QString &url, QObject *receiver, std::function<void(const QPixmap &)> done);

    // Bounds of one picture: larger replies and slower ones give a null pixmap.
    qint64 maxBytes = qint64(8) * 1024 * 1024;
    int deadlineMs = 60000;

private:
    explicit NetworkImageCache(QObject *parent);

    QNetworkAccessManager *m_network;
    QHash<QString, QPixmap> m_pixmaps;
    QHash<QString, QList<std::function<void()>>> m_waiting;
};
