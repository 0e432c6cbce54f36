#pragma once

#include "core/navigation/route_entry.h"
#include "presentation/pages/accounts/accounts_routes.h"

#include <QList>
#include <QString>
#include <QStringList>

// The route names of customers and partner commission, for every area that
// leads here; the entries (page and binding) of the built ones are in
// customers_routes.cpp.
namespace CustomersRoutes {
inline const QString customersPage = QStringLiteral("/customers_page");
inline const QString partnerCommission = QStringLiteral("/ops/partner_commission");

// By kind, each in the route table's order.
inline QStringList panelPages() { return {customersPage}; }
inline QStringList voucherForms() { return {partnerCommission}; }
// All of them.
inline QStringList names() { return panelPages() + voucherForms(); }
// The customer pages among the account routes (names kept there), built here.
inline QStringList accountPages()
{
    return {AccountsRoutes::customerGroupingCreate, AccountsRoutes::customerGrouping,
            AccountsRoutes::customerSubsidiary};
}

// The entries of the route table: each built name with its page and binding.
QList<RouteEntry> entries();
} // namespace CustomersRoutes
