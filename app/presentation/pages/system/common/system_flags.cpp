/*
 * Builds flag addresses from the session's server address and draws the pictures into a fixed-size
 * label. setUrl records the wanted address and asks the cache for it; the callback paints only
 * while that address is still wanted. showOutline and showPixmap do the drawing and keep m_picture
 * in step with it.
 */
#include "presentation/pages/system/common/system_flags.h"

#include "core/container/get_it.h"
#include "core/session/session_store.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/network_image_cache.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

QString systemFlagUrl(std::optional<qint64> flagId)
{
    if (!flagId || !getIt.isRegistered<SessionStore>())
        return {};
    const std::shared_ptr<SessionStore> session = getIt.get<SessionStore>();
    if (!session || !session->baseUrl)
        return {};
    // Matches at the end of the address only: "host/api/v1/" and "host/api/v1" both leave "host",
    // and an address without the suffix is kept whole.
    static const QRegularExpression apiSuffix(QStringLiteral("/api/v1/?$"));
    QString origin = *session->baseUrl;
    origin.remove(apiSuffix);
    if (origin.isEmpty())
        return {};
    return origin + QStringLiteral("/flags/") + QString::number(*flagId) + QStringLiteral(".png");
}

SystemFlagImage::SystemFlagImage(int size, QWidget *parent)
    : QLabel(parent)
    , m_size(size)
{
    setFixedSize(size, size);
    setAlignment(Qt::AlignCenter);
    showOutline(1.0);
}

void SystemFlagImage::setUrl(const QString &url)
{
    if (url == m_url && !url.isEmpty())
        return;
    m_url = url;
    if (url.isEmpty()) {
        showOutline(1.0);
        return;
    }
    // The old picture stays while a new one loads, unless there was none.
    if (!m_picture)
        showOutline(0.7);
    NetworkImageCache::instance()->load(url, this, [this, url](const QPixmap &pixmap) {
        // A later setUrl or setLocalFile has replaced m_url, so a late answer for the old address
        // is dropped.
        if (url != m_url)
            return;
        if (pixmap.isNull())
            showOutline(0.85);
        else
            showPixmap(pixmap, true);
    });
}

void SystemFlagImage::setLocalFile(const QString &path)
{
    // Replacing the address also stops a fetch still under way from painting over the local
    // picture.
    m_url = path;
    const QPixmap pixmap(path);
    if (pixmap.isNull()) {
        m_picture = false;
        setPixmap(AppIcons::icon(QStringLiteral("broken_image"), AppColors::slate700).pixmap(m_size, m_size));
        return;
    }
    showPixmap(pixmap, false);
}

void SystemFlagImage::showOutline(double share)
{
    m_picture = false;
    // The side is kept within 8 to 36: size 28 at share 0.7 gives 19, and size 60 at share 1.0
    // gives 36.
    const int side = qMin(36, qMax(8, int(m_size * share)));
    setPixmap(AppIcons::icon(QStringLiteral("outlined_flag"), AppColors::slate700).pixmap(side, side));
}

void SystemFlagImage::showPixmap(const QPixmap &pixmap, bool round)
{
    m_picture = true;
    const qreal ratio = devicePixelRatioF();
    // Scaling works in device pixels: size 28 at ratio 2 gives 56, and setting the ratio on the
    // result brings it back to 28 on screen.
    const int side = int(m_size * ratio);
    QPixmap scaled = pixmap.scaled(side, side, round ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio,
                                   Qt::FastTransformation);
    if (!round) {
        scaled.setDevicePixelRatio(ratio);
        setPixmap(scaled);
        return;
    }
    QPixmap out(side, side);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(0, 0, side, side);
    painter.setClipPath(circle);
    // The longer side overshoots the square, so the offset turns negative to centre it: an 84 by
    // 56 picture in a side of 56 is drawn at x = -14 and loses both ends.
    painter.drawPixmap((side - scaled.width()) / 2, (side - scaled.height()) / 2, scaled);
    painter.end();
    out.setDevicePixelRatio(ratio);
    setPixmap(out);
}
