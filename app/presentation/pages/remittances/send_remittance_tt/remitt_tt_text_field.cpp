/*
 * Holds the table of the TT voucher's free texts as data, so code that reads, sends or lays them
 * out can loop over one list. The entries are positional and must follow the member order of the
 * struct, and their sequence is the form order.
 */
#include "presentation/pages/remittances/send_remittance_tt/remitt_tt_text_field.h"

#include "l10n/app_localizations.h"

// The list is built on the first call and kept until the program ends, so callers may hold the
// reference. Keys left out of an entry are null pointers and must be checked before use. For
// example, benefName falls back to beneficiary, while remitter has no fallback but takes fullName,
// then name, from an identity.
const QList<RemittTtTextField> &remittTtTextFields()
{
    using L = AppLocalizations;
    using Send = RemittTtTextField::Send;
    // Gives the bare flag a readable name in the rows below.
    constexpr bool ltr = true;
    static const QList<RemittTtTextField> fields{
        {"remitter", nullptr, &L::homeRemitter, false, Send::always, {"remitter"}, {"fullName", "name"}},
        {"benefName", "beneficiary", &L::homeBeneficiary, false, Send::always, {"beneficiary", "benefName"}, {}},
        {"benefPhone", nullptr, &L::remBenefPhone, ltr, Send::always, {"benefPhone", "phone"}, {}},
        {"benefAddress", nullptr, &L::remAddress, false, Send::always, {"benefAddress", "address"}, {}},
        {"benefPostCode", nullptr, &L::remBenefPostCode, ltr, Send::always, {"benefPostCode"}, {}},
        {"benefBankName", nullptr, &L::remBenefBankName, false, Send::always, {"benefBankName", "bank"}, {}},
        {"benefBankBranch", nullptr, &L::remBenefBankBranch, false, Send::always, {"benefBankBranch"}, {}},
        {"benefBankAcNo", nullptr, &L::remBenefBankAcNo, ltr, Send::always, {"benefBankAcNo", "accountNumber"}, {}},
        {"benefBankAcHolder", nullptr, &L::remBenefBankAcHolder, false, Send::always, {"benefBankAcHolder"}, {}},
        {"benefBankIban", nullptr, &L::remBenefIban, ltr, Send::always, {"benefBankIban"}, {}},
        {"benefBankSwift", nullptr, &L::remBenefBankSwift, ltr, Send::always, {"benefBankSwift"}, {}},
        {"benefBankCard", nullptr, &L::remBenefBankCard, ltr, Send::always, {"benefBankCard"}, {}},
        {"byOrder", nullptr, &L::remByOrder, false, Send::always, {}, {}},
        {"refrence", nullptr, &L::remReference, false, Send::always, {}, {}},
        {"idCode", "remitterIdentity", &L::remIdCode, ltr, Send::whenNotBlank, {}, {"idCode"}},
        {"tel", "remitterMobile", &L::remTel, ltr, Send::whenNotBlank, {}, {"tel"}},
        {"vatTrnCode", "vatTrn", &L::remVatTrn, ltr, Send::whenNotBlank, {}, {"vatTrnCode", "vatTrn"}},
        {"reasons", nullptr, &L::remReasons, false, Send::always, {}, {}},
        {"fundSource", nullptr, &L::remFundSource, false, Send::always, {}, {}},
        {"moreDesc", nullptr, &L::remMoreDesc, false, Send::always, {}, {}},
    };
    return fields;
}
