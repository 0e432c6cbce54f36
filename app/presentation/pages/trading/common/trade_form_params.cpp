/*
 * Extends the shared voucher frame parameters with the trade form's values. The document number
 * and attachment count are copied at the call, so newer values need another call. The form must
 * not be null.
 */
#include "presentation/pages/trading/common/trade_form_params.h"

#include "core/error_hooks.h"
#include "presentation/pages/trading/common/trade_voucher_form_controller.h"
#include "presentation/shared/voucher/voucher_frame_params.h"

#include <QPointer>

VoucherFrameBarParams tradeFrameParams(TradeVoucherFormController *form)
{
    const QPointer<TradeVoucherFormController> guard(form);
    VoucherFrameBarParams bar = voucherFrameParams(form);
    bar.sanadId = form->genSanad();
    bar.attachmentCount = form->attachmentCount();
    bar.permissionKey = form->kind().resource;
    // The form may be gone when this runs, and without an id above 0 the voucher is not read
    // again.
    bar.onAttachmentsChanged = [guard] {
        if (guard && guard->id().value_or(0) > 0)
            fireAndForget(guard->loadVoucher());
    };
    return bar;
}
