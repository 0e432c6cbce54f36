#pragma once

// Short prefixes met in the transfers area:
//   tf / Tf  transfers: text keys and the area's own parts
//            (TfAllocationRow, TfTimeField, TfLockButton)
//   cc       cash and cheques: the date block and the save bar these forms
//            share with those vouchers (ccVoucherDateFields, VoucherSaveBar)
