#pragma once

#include "core/navigation/route_entry.h"

#include <QList>
#include <QString>
#include <QStringList>

// The route names of the about pages, for every area that leads here; the entries (page and
// binding) are in about_routes.cpp.
namespace AboutRoutes {
inline const QString aboutUs = QStringLiteral("/about/us");
inline const QString website = QStringLiteral("/about/website");
inline const QString contact = QStringLiteral("/about/contact");
inline const QString security = QStringLiteral("/about/security");
inline const QString privacy = QStringLiteral("/about/privacy");
inline const QString terms = QStringLiteral("/about/terms");
inline const QString deleteAccount = QStringLiteral("/about/delete_account");

// In the route table's order.
inline QStringList names() { return {aboutUs, website, contact, security, privacy, terms, deleteAccount}; }

// The entries of the route table: each name with its page and binding.
QList<RouteEntry> entries();
} // namespace AboutRoutes
