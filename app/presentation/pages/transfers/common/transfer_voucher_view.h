#pragma once

#include "presentation/shared/voucher/voucher_frame_bar_controller.h"

class TransferVoucherFormController;

// The voucher frame of a transfer form: the flow's parameters, the document
// number, no attachments, the form's permission key.
VoucherFrameBarParams transferFrameParams(TransferVoucherFormController *form);
