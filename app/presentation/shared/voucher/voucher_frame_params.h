#pragma once

#include "presentation/shared/voucher/voucher_frame_bar_controller.h"

class VoucherFormController;

// What the voucher frame shows of a form's flow (number box, Load, New, the
// busy state, the voucher on screen, Edit while the voucher may be unlocked).
// The form adds what is its own (the document number, attachments).
VoucherFrameBarParams voucherFrameParams(VoucherFormController *form);
