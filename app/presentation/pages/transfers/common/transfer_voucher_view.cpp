#include "presentation/pages/transfers/common/transfer_voucher_view.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/transfers/common/transfer_voucher_form_controller.h"
#include "presentation/shared/voucher/cc_form_actions.h"
#include "presentation/shared/voucher/voucher_frame_params.h"

#include <QPointer>

BanksVoucherChromeBarParams transferFrameParams(TransferVoucherFormController *form)
{
    BanksVoucherChromeBarParams params = voucherFrameParams(form);
    params.sanadId = form->documentNumber();
    params.attachmentCount = 0;
    params.permissionKey = form->kind().resource;
    return params;
}

CcFormActions *transferFormActions(TransferVoucherFormController *form)
{
    const QPointer<TransferVoucherFormController> guard = form;
    return new CcFormActions(
        AppLocalizations::of(), form->kind().resource, form->saving(), form->isEdit(),
        [guard] {
            if (guard)
                fireAndForget(guard->save());
        },
        [guard] {
            if (guard)
                fireAndForget(guard->deleteRecord());
        },
        form->canEdit());
}

void setTransferActionsState(CcFormActions *actions, const TransferVoucherFormController *form)
{
    actions->setState(*form, form->canEdit());
}
