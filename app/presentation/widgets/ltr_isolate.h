#pragma once

#include <QString>

// Wraps text (an amount, a code, a Latin name) in a left-to-right isolate, so
// it reads left to right inside right-to-left text without reordering what
// stands around it.
QString ltrIsolate(const QString &text);
