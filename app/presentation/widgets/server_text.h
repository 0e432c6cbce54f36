#pragma once

#include <QString>

// Text from the server as the pages show it. A name, a remark or a code may
// carry direction controls (an override left open turns a figure beside it
// round: "14,430.5" reads "5.034,41"), and it may run on for pages.

// At most this many combining marks stand on one character. Real text puts
// a few on a letter; a run of thousands is one cluster that takes seconds to
// shape, however short the line is cut.
inline constexpr int kLongestMarkRun = 30;

// The longest run of combining marks in a text.
int longestMarkRun(QStringView text);

// The text with each run of combining marks cut to kLongestMarkRun; the text
// itself when none runs on.
QString withMarkRunsCapped(const QString &text);

// The text without embeddings, overrides and isolates (U+202A-U+202E,
// U+2066-U+2069), its runs of combining marks capped.
QString withoutDirectionControls(const QString &text);

// Server text as display text: without its direction controls, in a
// first-strong isolate, so it reads in its own direction and neither turns
// nor moves the figures beside it. "" stays "".
QString serverText(const QString &text);

// A line of display text that holds server text among the client's own parts,
// made safe to draw: embeddings and overrides dropped, and isolates that do
// not close within it (or close what it did not open) dropped, so nothing in
// it reaches past its part. Balanced isolates, the client's own, stay. Runs
// of combining marks are capped.
QString containedText(const QString &text);

// At most this many characters of a text are laid out on one line: more than
// any window shows, so a 100,000-character text is never shaped whole.
inline constexpr qsizetype kLongestLine = 1000;

// containedText of the text's first kLongestLine characters, "…" at the cut.
QString lineText(const QString &text);
