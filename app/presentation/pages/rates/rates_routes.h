#pragma once

#include <QString>
#include <QStringList>

// The route names of default rates. The area is not built yet: its routes open placeholder pages,
// and other areas already lead there.
namespace RatesRoutes {
inline const QString ratesPage = QStringLiteral("/rates_page");

// In the route table's order.
inline QStringList names() { return {ratesPage}; }
} // namespace RatesRoutes
