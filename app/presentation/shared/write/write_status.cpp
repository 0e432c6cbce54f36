#include "presentation/shared/write/write_status.h"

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
#include <QVBoxLayout>

namespace {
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
    m_bar->setRange(0, 1000);
    m_bar->setTextVisible(true);
    texts->addWidget(m_bar);
    row->addLayout(texts, 1);
    column->addWidget(m_job);
    m_banner = writes->doubt()->makeBanner(this);
    column->addWidget(m_banner);
    connect(writes, &WritePath::changed, this, &WriteStatus::refresh);
    refresh();
}

void WriteStatus::refresh()
{
    const QString running = m_writes->running();
    m_job->setVisible(!running.isEmpty());
    m_text->setText(running);
    const qint64 total = m_writes->uploadTotal();
    const bool uploading = !running.isEmpty() && total > 0 && m_writes->uploadSent() < total;
    m_bar->setVisible(uploading);
    if (uploading) {
        m_bar->setValue(int(m_writes->uploadSent() * 1000 / total));
        m_bar->setFormat(AppLocalizations::of().writeUploadProgress(megabytes(m_writes->uploadSent()), megabytes(total)));
    }
    setVisible(!running.isEmpty() || m_writes->inDoubt());
}
