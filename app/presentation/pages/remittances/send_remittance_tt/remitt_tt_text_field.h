#pragma once

#include <QList>
#include <QString>

#include <array>

class AppLocalizations;

// One free text of the TT voucher. The table of them drives reading a record,
// building the body, filling from the pickers and laying out the form, so a
// text is declared once.
struct RemittTtTextField
{
    enum class Send { always, whenNotBlank };

    // The key of the record and of the body, and the key read when it is missing or null.
    const char *key;
    const char *fallbackKey;
    QString (AppLocalizations::*label)() const;
    // A code, a number or a telephone: read left to right, in the language's digits.
    bool leftToRight;
    Send send;
    // The keys an earlier remitter/beneficiary row and a stored identity fill it
    // from, first non-blank wins; none when that picker leaves it alone.
    std::array<const char *, 2> historyKeys;
    std::array<const char *, 2> identityKeys;
};

// The twenty texts of the TT voucher outside its money blocks, in form order.
const QList<RemittTtTextField> &remittTtTextFields();
