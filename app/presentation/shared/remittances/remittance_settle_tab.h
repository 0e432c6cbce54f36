#pragma once

#include <QList>

// The tabs of the settlement-lines editor, in their order.
enum class RemittSettleTab { cash, bank, cheque, transfer, remittance, payTransfer, payRequest };

// The tabs a side shows: receive cash, bank, cheque, transfer, remittance;
// pay cash, bank, cheque, payTransfer, payRequest.
inline QList<RemittSettleTab> remittSettleTabsFor(bool payMode)
{
    using T = RemittSettleTab;
    if (payMode)
        return {T::cash, T::bank, T::cheque, T::payTransfer, T::payRequest};
    return {T::cash, T::bank, T::cheque, T::transfer, T::remittance};
}
