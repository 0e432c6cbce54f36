#pragma once

#include "presentation/pages/trading/common/trade_form_actions.h"
#include "presentation/shared/voucher/voucher_frame_bar_controller.h"

class TradeVoucherFormController;

// The voucher frame of a trade form: the voucher form's, with the document
// number and the attachments, the voucher read again after they change.
VoucherFrameBarParams tradeFrameParams(TradeVoucherFormController *form);
// The save bar of a trade form: Save and Print, Delete where offered.
TradeFormActions::Params tradeActionParams(TradeVoucherFormController *form, bool canDelete);
