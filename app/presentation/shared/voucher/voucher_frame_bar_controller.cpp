/*
 * Turns presses on the voucher bar into calls of the form's hooks, after checking the busy flag or
 * the number where the action needs it. The load hook takes no number, so search and step write
 * theirs into the number box before calling it. Search, step and attachments are coroutines; the
 * first two check after their wait that the controller still exists and no save has begun. New
 * params replace the old ones whole, even during such a wait.
 */
#include "presentation/shared/voucher/voucher_frame_bar_controller.h"

#include "core/async/busy_lease.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/voucher/voucher_frame_ops.h"
#include "presentation/shared/voucher/document_registrant_controller.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/utils.h"

#include <QPointer>

VoucherFrameBarController::VoucherFrameBarController(Params params, QObject *parent)
    : QObject(parent)
    , m_params(std::move(params))
    , m_registrant(new DocumentRegistrantController(this))
{
    // Reads m_params because the params argument has been moved from.
    m_registrant->setDocument(m_params.regType, m_params.currentId);
}

// changed() comes last, so listeners find the new params and the registrant already pointed at the
// new document.
void VoucherFrameBarController::setParams(Params params)
{
    m_params = std::move(params);
    m_registrant->setDocument(m_params.regType, m_params.currentId);
    emit changed();
}

// No value when there is no number box or its text is not a number; the range is left to the
// caller.
std::optional<qint64> VoucherFrameBarController::typedNumber() const
{
    if (!m_params.numberController)
        return std::nullopt;
    return systemInt(m_params.numberController->text().trimmed());
}

void VoucherFrameBarController::loadAction()
{
    if (m_params.busy)
        return;
    const std::optional<qint64> number = typedNumber();
    if (!number || *number < 1) {
        Utils::showSnackBar(AppLocalizations::of().bkEnterVoucherNo(), SnackBarType::info);
        return;
    }
    if (m_params.onLoad)
        m_params.onLoad();
}

void VoucherFrameBarController::newAction()
{
    if (m_params.busy)
        return;
    // Cleared before the hook runs, so onNew() finds an empty box and may fill it.
    if (m_params.numberController)
        m_params.numberController->clear();
    if (m_params.onNew)
        m_params.onNew();
}

QCoro::Task<void> VoucherFrameBarController::searchAction()
{
    QPointer<VoucherFrameBarController> self(this);
    if (m_params.busy)
        co_return;
    const int regType = m_params.regType;
    const std::optional<QVariantMap> row = co_await VoucherFrameOps::searchDocument(regType);
    // A save may have started while the search was open; its voucher must not be replaced by the
    // pick.
    if (!self || !row || m_params.busy)
        co_return;
    const std::optional<qint64> id = VoucherFrameOps::extractVoucherId(*row);
    if (!id || *id < 1) {
        Utils::showSnackBar(AppLocalizations::of().emptyList(), SnackBarType::error);
        co_return;
    }
    if (m_params.numberController)
        m_params.numberController->setText(QString::number(*id));
    if (m_params.onLoad)
        m_params.onLoad();
}

QCoro::Task<void> VoucherFrameBarController::stepAction(bool next)
{
    QPointer<VoucherFrameBarController> self(this);
    if (m_params.busy)
        co_return;
    // One step at a time: a second press would load whichever answer came last.
    auto lease = BusyLease::take(this, m_stepping);
    if (!lease)
        co_return;
    // The voucher on screen wins over the box: with 41 shown and 50 typed the step starts from 41.
    // With neither it starts from 0.
    const qint64 start = m_params.currentId ? *m_params.currentId : typedNumber().value_or(0);
    const int regType = m_params.regType;
    const VoucherNavigation result = co_await VoucherFrameOps::navigate(start, next, regType);
    if (!self)
        co_return;
    // Given back before the hook, so m_stepping covers only the search for the neighbour and not
    // the load that follows.
    lease->release();
    // A save began meanwhile: its voucher stays on the form.
    if (m_params.busy)
        co_return;
    if (result.id) {
        if (m_params.numberController)
            m_params.numberController->setText(QString::number(*result.id));
        if (m_params.onLoad)
            m_params.onLoad();
        co_return;
    }
    // No id without an error, or with "invalid", reads as the end of the list; other errors are
    // shown as they came.
    if (!result.error || *result.error == QLatin1String("invalid"))
        Utils::showSnackBar(AppLocalizations::of().bkNoMoreVouchers(), SnackBarType::info);
    else
        Utils::showSnackBar(*result.error, SnackBarType::info);
}

QCoro::Task<void> VoucherFrameBarController::attachmentsAction()
{
    // A form with its own hook needs a voucher on screen; a number merely typed counts only on the
    // path below.
    if (m_params.onAttachments) {
        if (m_params.currentId)
            m_params.onAttachments();
        else
            Utils::showSnackBar(AppLocalizations::of().bkSelectDocumentFirst(), SnackBarType::info);
        co_return;
    }
    const std::optional<qint64> id = m_params.currentId ? m_params.currentId : typedNumber();
    if (!id || *id <= 0) {
        Utils::showSnackBar(AppLocalizations::of().bkSelectDocumentFirst(), SnackBarType::info);
        co_return;
    }
    // Copied before the wait, since setParams() may replace m_params while the attachments are
    // open. Nothing after the wait touches the controller.
    const std::function<void()> onChanged = m_params.onAttachmentsChanged;
    const int regType = m_params.regType;
    const std::optional<qint64> sanadId = m_params.sanadId;
    const qint64 regId = *id;
    co_await VoucherFrameOps::openAttachments(onChanged, regId, regType, sanadId);
}
