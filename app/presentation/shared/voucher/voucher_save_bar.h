#pragma once

#include <QWidget>

#include <functional>

class AppLocalizations;
class CustomButton;
class VoucherFormController;

// The save and delete buttons of a voucher form's toolbar, each behind the
// voucher's permission: save needs "update" when editing, else "create";
// delete, shown only when editing a deletable voucher, needs "delete".
// While saving only a spinner stands in their place; Save stays shown but
// takes no press where the voucher offers none (read-only until Edit).
class VoucherSaveBar : public QWidget
{
    Q_OBJECT
public:
    VoucherSaveBar(const AppLocalizations &loc, const QString &resource, bool saving, bool isEdit,
                  std::function<void()> onSave, std::function<void()> onDelete, bool canDelete,
                  QWidget *parent = nullptr);

    // Shows the buttons for a new state; the same state changes nothing, so
    // the focus stays on a button while the form renders again.
    void setState(bool saving, bool isEdit, bool canDelete, bool saveOffered = true);
    // The same from the form's own flow: Save as the form offers it.
    void setState(const VoucherFormController &form, bool canDelete);

private:
    void build();

    const AppLocalizations &m_loc;
    QString m_resource;
    std::function<void()> m_onSave;
    std::function<void()> m_onDelete;
    bool m_saving;
    bool m_isEdit;
    bool m_canDelete;
    bool m_saveOffered = true;
    CustomButton *m_save = nullptr;
};
