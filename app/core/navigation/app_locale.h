#pragma once

#include <QString>

// The interface language as the application holds it, for a page that
// switches it. The composition root registers it in the container.
class AppLocale
{
public:
    virtual ~AppLocale() = default;
    // The language code in force; empty when the application holds none.
    virtual QString locale() const = 0;
    // Switches the interface, number formats and stored language at once.
    virtual void changeLocale(const QString &languageCode) = 0;
};
