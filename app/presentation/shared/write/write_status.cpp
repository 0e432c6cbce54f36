/*
 * Shows the state of one write path as a column: the row of the running job, the banner of a write
 * in doubt and a line on how the last job ended. The constructor builds the parts once, then
 * refresh() sets them again on each WritePath::changed, reading everything from the write path, so
 * no job state is kept here. Stop goes the other way, as a request to the write path.
 */
#include "presentation/shared/write/write_status.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/write/write_path.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/overlays/activity_indicator.h"
#include "presentation/widgets/page/system_error_banner.h"
#include "presentation/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Counts 1024 * 1024 bytes to the megabyte and keeps one decimal: 1572864 bytes give 1.5.
QString megabytes(qint64 bytes)
{
    return figureInLocaleDigits(QString::number(double(bytes) / 1024.0 / 1024.0, 'f', 1));
}
} // namespace

WriteStatus::WriteStatus(WritePath *writes, QWidget *parent)
    : QWidget(parent)
    , m_writes(writes)
{
    setObjectName(QStringLiteral("writeStatus"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_job = new QWidget(this);
    auto *row = new QHBoxLayout(m_job);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_spinner = new ActivityIndicator(8, m_job);
    row->addWidget(m_spinner, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_text = new PlainLabel(m_job);
    m_text->setObjectName(QStringLiteral("writeStatusRunning"));
    m_text->setProperty("kitText", QStringLiteral("slate"));
    m_text->setWordWrap(true);
    alignToReadingSide(m_text);
    texts->addWidget(m_text);
    m_bar = new QProgressBar(m_job);
    m_bar->setObjectName(QStringLiteral("writeStatusProgress"));
    // Thousandths, not bytes: the bar counts in int, which a byte count of 2 GB would overflow.
    m_bar->setRange(0, 1000);
    m_bar->setTextVisible(true);
    texts->addWidget(m_bar);
    row->addLayout(texts, 1);
    m_stop = new QPushButton(AppLocalizations::of().writeStop(), m_job);
    m_stop->setObjectName(QStringLiteral("writeStatusStop"));
    m_stop->setProperty("kitButton", QStringLiteral("outlined"));
    // Turns null if the write path is destroyed before this widget, whose life the click handler
    // shares.
    const QPointer<WritePath> path(writes);
    connect(m_stop, &QPushButton::clicked, this, [path] {
        if (path)
            fireAndForget(path->askToStop());
    });
    row->addWidget(m_stop, 0, Qt::AlignTop);
    column->addWidget(m_job);
    m_banner = writes->doubt()->makeBanner(this);
    column->addWidget(m_banner);
    m_ended = new PlainLabel(this);
    m_ended->setObjectName(QStringLiteral("writeStatusEnded"));
    m_ended->setProperty("kitText", QStringLiteral("body"));
    m_ended->setWordWrap(true);
    alignToReadingSide(m_ended);
    column->addWidget(m_ended);
    connect(writes, &WritePath::changed, this, &WriteStatus::refresh);
    // The signal tells only of later changes, so the first state is read here, once the parts
    // exist.
    refresh();
}

void WriteStatus::refresh()
{
    const QString running = m_writes->running();
    m_job->setVisible(!running.isEmpty());
    m_text->setText(running);
    const qint64 total = m_writes->uploadTotal();
    // A total of 0 must not reach the division below. Once all bytes are sent the bar goes, while
    // the job's text stays until the job ends.
    const bool uploading = !running.isEmpty() && total > 0 && m_writes->uploadSent() < total;
    m_bar->setVisible(uploading);
    if (uploading) {
        // Multiplied before dividing, as whole numbers would else give 0 until the end: 3 of 12
        // million bytes give 250.
        m_bar->setValue(int(m_writes->uploadSent() * 1000 / total));
        m_bar->setFormat(AppLocalizations::of().writeUploadProgress(megabytes(m_writes->uploadSent()), megabytes(total)));
    }
    m_stop->setVisible(m_writes->stoppable());
    // How a job ended while its page was away; the doubt banner says it when in doubt.
    const QString ended = running.isEmpty() && !m_writes->inDoubt() ? m_writes->ended() : QString();
    m_ended->setText(ended);
    m_ended->setVisible(!ended.isEmpty());
    setVisible(!running.isEmpty() || m_writes->inDoubt() || !ended.isEmpty());
}
