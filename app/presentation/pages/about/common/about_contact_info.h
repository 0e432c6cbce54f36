#pragma once

#include <QString>

// The publisher's contact details shown by the about and legal pages. One
// record, so a rebrand changes them in one place.
struct AboutContactInfo
{
    static inline const QString siteUrl = QStringLiteral("https://www.example.com");
    static inline const QString salesEmail = QStringLiteral("sales@example.com");
    static inline const QString supportEmail = QStringLiteral("support@example.com");
    static inline const QString securityEmail = QStringLiteral("security@example.com");
    static inline const QString phone = QStringLiteral("+1 555 010 0199");
    static inline const QString whatsappNumber = QStringLiteral("+15550100198");
    static inline const QString telegramHandle = QStringLiteral("norvalt_example");
    static inline const QString instagramHandle = QStringLiteral("norvalt.example");
    static inline const QString officeAddressEn = QStringLiteral("100 Example Avenue, Suite 200, Example City");
    static inline const QString officeAddressFa = QStringLiteral("شهر نمونه، خیابان نمونه، پلاک ۱۰۰، واحد ۲۰۰");
};
