/*
 * Starts from the shared voucher parameters and sets the transfer form's own values over them; the
 * form is dereferenced, so it must not be null.
 */
#include "presentation/pages/transfers/common/transfer_voucher_view.h"

#include "presentation/pages/transfers/common/transfer_voucher_form_controller.h"
#include "presentation/shared/voucher/voucher_frame_params.h"

VoucherFrameBarParams transferFrameParams(TransferVoucherFormController *form)
{
    VoucherFrameBarParams params = voucherFrameParams(form);
    params.sanadId = form->documentNumber();
    params.attachmentCount = 0;
    params.permissionKey = form->kind().resource;
    return params;
}
