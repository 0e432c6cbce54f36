// The picture cache against the loopback fake server: bounded in size and time.
#include "fake_server.h"
#include "presentation/widgets/network_image_cache.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QRandomGenerator>
#include <QTest>

namespace {
QByteArray pngBytes(int side)
{
    // Noise, so the file is about as large as its pixels.
    QImage image(side, side, QImage::Format_RGB32);
    // Seeding with the side makes the same picture on every run. Noise hardly compresses: 16 a
    // side is 768 bytes of colour, 100 a side is 30,000.
    QRandomGenerator random(side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, random.generate());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
} // namespace

class TestNetworkImageCache : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void picturesAreBounded_data();
    void picturesAreBounded();

private:
    FakeServer server;
};

void TestNetworkImageCache::initTestCase()
{
    QVERIFY(server.listenLocal());
}

void TestNetworkImageCache::picturesAreBounded_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<bool>("shown");
    QTest::newRow("small") << "/flag/small.png" << 16 << 0 << true;
    QTest::newRow("larger than the limit") << "/flag/huge.png" << 100 << 0 << false;
    // The reply is held back for 5000 ms against a deadline of 300 ms.
    QTest::newRow("slower than the deadline") << "/flag/slow.png" << 16 << 5000 << false;
}

void TestNetworkImageCache::picturesAreBounded()
{
    QFETCH(QString, path);
    QFETCH(int, side);
    QFETCH(int, delayMs);
    QFETCH(bool, shown);
    // The cache is one shared instance, so the limits are set before the load in every row.
    NetworkImageCache *cache = NetworkImageCache::instance();
    cache->maxBytes = 4096;
    cache->deadlineMs = 300;
    const QByteArray bytes = pngBytes(side);
    // Guards the premise of the rows: side 16 must stay under the 4096 byte limit and side 100
    // must exceed it.
    QVERIFY(side < 50 ? bytes.size() < 4096 : bytes.size() > 4096);
    server.setRoute("GET", path, FakeReply::raw(bytes, 200, "image/png").after(delayMs));

    // Tells a callback that has not come yet from one that brought a null pixmap, which is how a
    // refused picture is reported.
    std::optional<QPixmap> picture;
    QObject receiver;
    QElapsedTimer clock;
    clock.start();
    cache->load(server.baseUrl().toString() + path, &receiver, [&](const QPixmap &p) { picture = p; });
    QTRY_VERIFY_WITH_TIMEOUT(picture.has_value(), 10000);
    QCOMPARE(!picture->isNull(), shown);
    // Below the 5000 ms of the slow reply, so that row passes only if the deadline ended the wait.
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
}

QTEST_MAIN(TestNetworkImageCache)
#include "tst_network_image_cache.moc"
