/*
 * Reduces the form's state to one yes or no; a voucher saved without an id is refused whatever the
 * read-only flags say.
 */
#include "presentation/shared/voucher/voucher_save_offer.h"

#include "presentation/shared/voucher/voucher_form_controller.h"

bool voucherSaveOffered(const VoucherFormController &form)
{
    return !form.savedWithoutId() && (!form.readOnly() || form.savesWhileReadOnly());
}
