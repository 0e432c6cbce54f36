#pragma once

#include "presentation/widgets/list/row_list_model.h"

// One line of the partners' list: a division document, one of its partners'
// shares (when the document is expanded), or the dash of an expanded
// document without shares.
struct PartnersProfitLossEntry
{
    enum class Kind { document, share, noShares };
    Kind kind = Kind::document;
    int document = -1; // index into the controller's rows
    int share = -1;    // index into the document's "members" (shares only)
    bool expanded = false;

    bool operator==(const PartnersProfitLossEntry &) const = default;
};

using PartnersProfitLossModel = RowListModel<PartnersProfitLossEntry>;
