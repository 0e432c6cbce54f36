#pragma once

#include "presentation/shared/voucher/voucher_frame_bar_controller.h"

class TradeVoucherFormController;

// The voucher frame of a trade form: the voucher form's, with the document
// number and the attachments, the voucher read again after they change.
VoucherFrameBarParams tradeFrameParams(TradeVoucherFormController *form);
