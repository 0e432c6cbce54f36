#pragma once

#include <QLabel>

// A label that shows its text as typed, never as markup. Records come from the
// server, so a remark such as "<img src=...>" must read as those characters
// rather than load a file or restyle the page. Use it for every label; one
// that needs markup sets its format itself and escapes what it inserts.
class PlainLabel : public QLabel
{
    Q_OBJECT
public:
    explicit PlainLabel(QWidget *parent = nullptr);
    explicit PlainLabel(const QString &text, QWidget *parent = nullptr);
};

// A tool tip reads markup too: text that would be taken for markup is
// escaped, anything else is kept as it is.
QString plainToolTip(const QString &text);

// A label's text stands on the reading side of its layout: a label aligns by
// its text's own direction, so a Latin or numeric text ("USD · 1403/01/01")
// would stand left on a right-to-left page. Keeps the vertical alignment.
void alignToReadingSide(QLabel *label);
