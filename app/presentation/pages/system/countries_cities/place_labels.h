#pragma once

#include <QString>

// The texts that name a place table: its noun and its two name fields.
namespace PlaceLabels {
QString noun(int tab);
QString persianLabel(int tab);
QString englishLabel(int tab);
} // namespace PlaceLabels
