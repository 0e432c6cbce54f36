#pragma once

#include <QString>
#include <QVariant>

// A number as plain digits: "-" for a negative, "." for the point, no
// grouping, never an exponent, and the fewest decimals that read back as the
// same double (1e6 gives "1000000", 1e-8 "0.00000001", 1250.5 "1250.5").
// Fields filled from a record, searched texts and bodies that carry a number
// as text all write it this way. A value that is not finite gives "".
QString plainNumber(double value);

// The same for a number held in a variant: an integer as its digits, a
// decimal as above; "" for none or anything that is not a number.
QString plainNumber(const QVariant &value);

// The text a number field is filled with from a server value: a number, or a
// text that reads as one once every "," is removed (systemNum), as
// plainNumber; any other text trimmed as it came; "" for none. Beyond what
// the client holds whole: a whole number's own digits, a text as it came, and
// a dash for a decimal (never an exponent).
QString plainNumberOfServer(const QVariant &value);
