#pragma once

#include <QString>

#include <functional>

class AppLocalizations;
class VoucherSaveBar;
class QWidget;
class SystemTextField;
class TextController;

enum class RmFieldKind {
    text,
    // Digits only, left to right (fax no., IDs).
    digits,
    // Digits with at most one point, left to right (the remit number).
    remitNumber,
};

// A text field of a remittance form.
SystemTextField *rmTextField(const QString &label, TextController *controller, RmFieldKind kind = RmFieldKind::text,
                             QWidget *parent = nullptr);

// The action bar: Save (and Delete for a saved voucher) behind the user's
// permission for the key; an indicator instead while saving.
VoucherSaveBar *rmFormActions(const AppLocalizations &t, const QString &permissionKey, bool saving, bool isEdit,
                             std::function<void()> onSave, std::function<void()> onDelete);

// "Identity: #12", the number left to right.
QString rmIdentityLine(const AppLocalizations &t, qint64 identityId);
