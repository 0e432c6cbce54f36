/*
 * Lays out the attachment list with its attach button, progress bar and doubt banner, and passes
 * presses on to the controller. It holds no upload state of its own: every changed() from the
 * controller runs render(), which sets the bar, the list and the button from the controller's
 * flags. A single-shot timer sits between the sending flag and the bar, so short uploads do not
 * make it flicker.
 */
#include "presentation/shared/voucher/voucher_attachments_sheet.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/voucher/voucher_attachments_controller.h"
#include "presentation/shared/write/write_path.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/page/system_error_banner.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// A file row does nothing when tapped; its only action is the remove icon at the end.
RecordCard fileRow(const QVariantMap &row)
{
    RecordCard shown;
    shown.title = systemPick(row, {QStringLiteral("name"), QStringLiteral("remark")});
    shown.leadingIcon = QStringLiteral("description_outlined");
    shown.endIcon = RecordCard::EndIcon::remove;
    // A row without an id cannot be removed, so its icon is disabled, in line with remove(), which
    // ignores a blank id.
    shown.endIconEnabled = !VoucherAttachmentsController::fileKey(row).isEmpty();
    shown.tappable = false;
    return shown;
}
} // namespace

VoucherAttachmentsSheet::VoucherAttachmentsSheet(VoucherAttachmentsController *controller, QWidget *parent)
    : VoucherAttachmentsSheet(controller, AppLocalizations::of().bkAttachments(),
                              AppLocalizations::of().bkNoAttachments(), 0.70, parent)
{
}

VoucherAttachmentsSheet::VoucherAttachmentsSheet(VoucherAttachmentsController *controller, const QString &title,
                                                 const QString &emptyText, double heightFactor, QWidget *parent)
    : TitledSheet(title, heightFactor, parent)
    , m_controller(controller)
{
    setProperty("sheet", QStringLiteral("attachments"));
    // The sheet now owns the controller, so closing and destroying it also ends the life of the
    // list model and write path below it.
    controller->setParent(this);
    const AppLocalizations &l = AppLocalizations::of();

    m_attach = new QToolButton(this);
    m_attach->setObjectName(QStringLiteral("attachFileButton"));
    m_attach->setIcon(AppIcons::icon(QStringLiteral("attach_file"), AppColors::primaryBlue));
    m_attach->setToolTip(l.bkAttachFile());
    m_attach->setAutoRaise(true);
    headerRow()->addWidget(m_attach);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("uploadProgress"));
    m_progress->setRange(0, 0); // the stack reports no byte counts: an indeterminate bar
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(4);
    m_progress->setVisible(false);
    content()->addWidget(m_progress);

    m_progressDelay = new QTimer(this);
    m_progressDelay->setSingleShot(true);
    m_progressDelay->setInterval(kProgressDelayMs);
    // The flag is read again when the timer fires, so an upload that has ended by then does not
    // bring the bar up.
    connect(m_progressDelay, &QTimer::timeout, this,
            [this] { m_progress->setVisible(m_controller->sending()); });

    // After an answer that never came: the unknown outcome and "Look it up".
    content()->addWidget(controller->writes()->doubt()->makeBanner(this));

    m_list = new RecordListArea(controller->model(), fileRow, emptyText, true, this);
    content()->addWidget(m_list, 1);

    connect(m_attach, &QToolButton::clicked, this, [this] { fireAndForget(m_controller->upload()); });
    connect(m_list, &RecordListArea::rowAction, this, [this](int index) {
        // The key is taken from the row at the moment of the press and passed on as a string, so a
        // later reload that shifts the rows cannot change which file is removed.
        const QVariantMap row = m_list->rowAt(index);
        fireAndForget(m_controller->remove(VoucherAttachmentsController::fileKey(row)));
    });
    connect(m_controller, &VoucherAttachmentsController::changed, this, &VoucherAttachmentsSheet::render);
    render();
}

void VoucherAttachmentsSheet::render()
{
    if (m_controller->sending()) {
        // render() can run several times during one upload. Starting the timer only when it is
        // idle and the bar is hidden keeps the 300 ms counted from the first call; a restart each
        // time would push the bar back.
        if (!m_progress->isVisible() && !m_progressDelay->isActive())
            m_progressDelay->start();
    } else {
        // Stopping the timer matters for an upload that ends after, say, 100 ms: the bar then
        // never appears.
        m_progressDelay->stop();
        m_progress->setVisible(false);
    }
    // The list waits while a file is on its way or going; one write at a time.
    m_list->setBusy(m_controller->sending() || m_controller->writes()->busy());
    // This flag is wider than the list's: it also covers the time when the file dialog or the
    // removal question is open and nothing has been sent yet.
    m_attach->setEnabled(!m_controller->acting());
}
