#pragma once

class VoucherFormController;

// Save is offered on a voucher the clerk may change now: not on one that is
// read-only until Edit (unless the form saves without Edit), nor on one saved without an id (it cannot be told
// apart from a new one). Every form's toolbar asks here, so the rule is one.
bool voucherSaveOffered(const VoucherFormController &form);
