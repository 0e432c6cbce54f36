#pragma once

#include <QString>
#include <QStringList>

// The route names of default rates, for every area that leads here; the entries (page and binding)
// are in rates_routes.cpp.
namespace RatesRoutes {
inline const QString ratesPage = QStringLiteral("/rates_page");

// In the route table's order.
inline QStringList names() { return {ratesPage}; }

} // namespace RatesRoutes
