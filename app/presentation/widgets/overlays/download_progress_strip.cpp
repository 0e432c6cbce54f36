/*
 * Keeps one strip over the root view in step with the list of running downloads. A change signal
 * or the delay timer runs refresh(), which rereads the whole list and sets label and bar from its
 * first entry. The timer covers a download that reaches the minimum age while no signal arrives.
 * place() runs before show() because the base class calls it on a resize only while the strip is
 * visible.
 */
#include "presentation/widgets/overlays/download_progress_strip.h"

#include "l10n/app_localizations.h"
#include "presentation/resource/app_dimens.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/plain_label.h"
#include "utils/download_activity.h"

#include <QDateTime>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

// Becomes null when the root view deletes the strip, so a later install() creates a new one.
QPointer<DownloadProgressStrip> DownloadProgressStrip::s_instance;

namespace {
constexpr int kHeight = 56;
constexpr int kSnackSlot = 56;
} // namespace

DownloadProgressStrip *DownloadProgressStrip::install(QWidget *rootView)
{
    if (!rootView)
        return nullptr;
    if (s_instance)
        s_instance->attachTo(rootView);
    else
        s_instance = new DownloadProgressStrip(rootView);
    return s_instance;
}

DownloadProgressStrip *DownloadProgressStrip::instance()
{
    return s_instance;
}

DownloadProgressStrip::DownloadProgressStrip(QWidget *rootView)
    : RootOverlay(rootView)
    , m_label(new PlainLabel(this))
    , m_bar(new QProgressBar(this))
    , m_delay(new QTimer(this))
{
    setObjectName(QStringLiteral("downloadProgressStrip"));
    m_label->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;")
                               .arg(AppColors::css(AppColors::darkText)));
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(6);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(6);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    m_delay->setSingleShot(true);
    connect(m_delay, &QTimer::timeout, this, &DownloadProgressStrip::refresh);
    connect(DownloadActivity::instance(), &DownloadActivity::changed, this, &DownloadProgressStrip::refresh);
    hide();
    // A download may already be running when the strip is created, so the list is read once
    // without waiting for a signal.
    refresh();
}

QString DownloadProgressStrip::text() const
{
    // The label keeps its last text after hide(), so visibility decides whether there is a text to
    // report.
    return isVisible() ? m_label->text() : QString();
}

void DownloadProgressStrip::refresh()
{
    const QList<DownloadActivity::Entry> running = DownloadActivity::instance()->running();
    if (running.isEmpty()) {
        m_delay->stop();
        hide();
        return;
    }
    // The oldest download speaks for all of them.
    const DownloadActivity::Entry &entry = running.first();
    const qint64 age = QDateTime::currentMSecsSinceEpoch() - entry.startedAtMs;
    if (age < kShowAfterMs) {
        // A timer already running is left alone, so frequent progress signals do not restart it.
        // At an age of 150 ms it waits the remaining 250 ms; should it fire a little early,
        // refresh() arms it again.
        if (!m_delay->isActive())
            m_delay->start(int(kShowAfterMs - age));
        return;
    }
    const QLocale locale;
    QString text = AppLocalizations::of().dmDownloading(entry.name);
    if (entry.total > 0) {
        m_bar->setRange(0, 1000);
        // Thousandths of the total: 300 of 1200 bytes give 250, and a count past the total stays
        // at 1000.
        m_bar->setValue(int(std::clamp<qint64>(entry.received * 1000 / entry.total, 0, 1000)));
        text += QStringLiteral("  %1 / %2").arg(locale.formattedDataSize(entry.received),
                                                locale.formattedDataSize(entry.total));
    } else {
        m_bar->setRange(0, 0); // indeterminate
        if (entry.received > 0)
            text += QStringLiteral("  %1").arg(locale.formattedDataSize(entry.received));
    }
    m_label->setText(text);
    place();
    show();
    raise();
}

void DownloadProgressStrip::place()
{
    QWidget *root = parentWidget();
    if (!root)
        return;
    // Above the snack bar's slot, so a message and the progress never overlap.
    const int margin = qRound(AppDimens::current().space16);
    const int width = qMax(0, root->width() - 2 * margin);
    // With a margin of 16 and a root height of 800 the top is 800 - 32 - 56 - 56 = 656. The strip
    // ends at 712, one margin above the slot that runs from 728 to 784.
    setGeometry(margin, root->height() - 2 * margin - kSnackSlot - kHeight, width, kHeight);
}

void DownloadProgressStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppColors::color(AppColors::outlineVariant), 1));
    painter.setBrush(AppColors::color(AppColors::white));
    // The half-pixel inset keeps the 1-pixel outline, which is centred on the path, inside the
    // widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}
