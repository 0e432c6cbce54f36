#pragma once

class QObject;
class QValidator;

// A box of digits only (a voucher or document number): Latin, Persian and
// Arabic-Indic digits are all taken, as a number field shows the
// language's digits and takes typed Latin ones.
QValidator *digitsOnlyValidator(QObject *parent);
