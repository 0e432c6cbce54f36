#pragma once

#include "presentation/widgets/server_text.h"

#include <QFontMetrics>
#include <QString>

// Texts from the key tables are plain text: an "&" in them ("Cash & Cheque")
// is shown, never taken as a mnemonic by a button or a tab.
namespace ButtonText {
inline QString literal(QString text)
{
    return text.replace(u'&', QStringLiteral("&&"));
}

// A chip's text that may be the server's (a currency's name): one line of at
// most widest pixels, cut with "…" (the caller puts the whole in the tool tip
// where it was cut), never a mnemonic.
inline QString fittedLine(const QString &text, const QFontMetrics &metrics, int widest)
{
    return literal(metrics.elidedText(lineText(text), Qt::ElideRight, widest));
}
} // namespace ButtonText
