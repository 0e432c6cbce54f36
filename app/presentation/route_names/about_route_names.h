#pragma once

#include <QString>
#include <QStringList>

// The route names of the about pages, for every area that leads here.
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

} // namespace AboutRoutes
