#pragma once

#include <QString>

// Texts from the key tables are plain text: an "&" in them ("Cash & Cheque")
// is shown, never taken as a mnemonic by a button or a tab.
namespace ButtonText {
inline QString literal(QString text)
{
    return text.replace(u'&', QStringLiteral("&&"));
}
} // namespace ButtonText
