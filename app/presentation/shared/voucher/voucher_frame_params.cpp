/*
 * Takes a snapshot of a voucher form for its frame bar. The flags and ids are copied as they stand
 * now, so they go stale until the caller builds new parameters, while the callbacks act on the
 * live form.
 */
#include "presentation/shared/voucher/voucher_frame_params.h"

#include "core/error_hooks.h"
#include "presentation/shared/voucher/voucher_form_controller.h"

#include <QPointer>

VoucherFrameBarParams voucherFrameParams(VoucherFormController *form)
{
    // The bar may keep the callbacks longer than the form lives; each one then does nothing.
    const QPointer<VoucherFormController> guard = form;
    VoucherFrameBarParams params;
    params.numberController = form->numberController();
    params.onLoad = [guard] {
        if (guard)
            fireAndForget(guard->loadVoucher());
    };
    params.onNew = [guard] {
        if (guard)
            guard->newVoucher();
    };
    params.regType = form->kind().regType;
    params.loading = form->loadingVoucher();
    params.busy = form->busy();
    params.shown = form->shownVoucher();
    params.currentId = form->id();
    params.readOnly = form->readOnly();
    params.readOnlyHint = form->readOnlyHint();
    if (form->canUnlock()) {
        params.onEditUnlock = [guard] {
            if (guard)
                guard->unlockEdit();
        };
    }
    return params;
}
