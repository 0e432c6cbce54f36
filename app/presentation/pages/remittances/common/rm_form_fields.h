#pragma once

#include <QString>

class AppLocalizations;
class QWidget;
class SystemTextField;
class TextController;

enum class RmFieldKind {
    text,
    // Digits only, left to right (fax no., IDs).
    digits,
    // Digits with at most one point, left to right (the remit number).
    remitNumber,
    // A code, an account or telephone number: left to right, letters and
    // marks allowed, its digits as a number field's.
    code,
};

// A text field of a remittance form.
SystemTextField *rmTextField(const QString &label, TextController *controller, RmFieldKind kind = RmFieldKind::text,
                             QWidget *parent = nullptr);

// "Identity: #12", the number left to right.
QString rmIdentityLine(const AppLocalizations &t, qint64 identityId);
