#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/shared/cash_cheque/cc_location_item.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QVariantMap>

#include <optional>

class AppLocalizations;

// Received cheques' places and the one reading of cheque states.
class CashChequeScope
{
public:
    CashChequeScope() = delete;

    // The places received cheques are kept ("/receive-cheques/locations");
    // places without an account are dropped, a failure gives none.
    static QCoro::Task<QList<CcLocationItem>> loadLocations();

    // The one reading of cheque states for every page: a received cheque's
    // "status", an issued cheque's "passStatus", a book leaf's "issuedStatus".
    // No code counts as 0; a code outside the table shows as its number.
    static QString receiveStatusLabel(const AppLocalizations &loc, std::optional<qint64> status);
    static QString payPassStatusLabel(const AppLocalizations &loc, std::optional<qint64> passStatus);
    static QString sheetIssuedLabel(const AppLocalizations &loc, std::optional<qint64> issuedStatus);
};
