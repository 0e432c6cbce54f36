#pragma once

#include <QString>
#include <Qt>

// Wraps text (an amount, a code, a Latin name) in a left-to-right isolate, so
// it reads left to right inside right-to-left text without reordering what
// stands around it.
QString ltrIsolate(const QString &text);

// A value whose own text may read either way (a name, an account): in a
// right-to-left layout, text that starts left to right ("Noor Trading Co.")
// goes through ltrIsolate so its end stays at its end; any other text, and
// every text in a left-to-right layout, as it is.
QString isolateLatin(const QString &text, Qt::LayoutDirection layout);
