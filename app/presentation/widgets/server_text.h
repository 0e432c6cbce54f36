#pragma once

#include <QString>

// Text from the server as the pages show it. A name, a remark or a code may
// carry direction controls (an override left open turns a figure beside it
// round: "14,430.5" reads "5.034,41"), and it may run on for pages.

// The text without embeddings, overrides and isolates (U+202A-U+202E,
// U+2066-U+2069).
QString withoutDirectionControls(const QString &text);

// Server text as display text: without its direction controls, in a
// first-strong isolate, so it reads in its own direction and neither turns
// nor moves the figures beside it. "" stays "".
QString serverText(const QString &text);

// A line of display text that holds server text among the client's own parts,
// made safe to draw: embeddings and overrides dropped, and isolates that do
// not close within it (or close what it did not open) dropped, so nothing in
// it reaches past its part. Balanced isolates, the client's own, stay.
QString containedText(const QString &text);

// At most this many characters of a text are laid out on one line: more than
// any window shows, so a 100,000-character text is never shaped whole.
inline constexpr qsizetype kLongestLine = 1000;

// containedText of the text's first kLongestLine characters, "…" at the cut.
QString lineText(const QString &text);
