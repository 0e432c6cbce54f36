#pragma once

#include "presentation/shared/voucher/banks_voucher_chrome_bar_controller.h"

class CcFormActions;
class TransferVoucherFormController;

// The voucher frame of a transfer form: the flow's parameters, the document
// number, no attachments, the form's permission key.
BanksVoucherChromeBarParams transferFrameParams(TransferVoucherFormController *form);
// The save bar of a transfer form; setTransferActionsState keeps it current.
CcFormActions *transferFormActions(TransferVoucherFormController *form);
void setTransferActionsState(CcFormActions *actions, const TransferVoucherFormController *form);
