/*
 * Lays out the form for one customer group and keeps it in step with the controller. The two text
 * fields write straight into the controller's text controllers, while the switch and the save
 * button call it through lambdas. The controller's changed signal brings back the title, switch
 * and busy state through render(), and its saved signal closes the sheet. The controller has to be
 * prepared for a new or existing group before the sheet is built.
 */
#include "presentation/pages/customers/customer_grouping/customer_group_editor_sheet.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/customers/customer_grouping/customer_grouping_controller.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/tab_order_chain.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CustomerGroupEditorSheet::CustomerGroupEditorSheet(CustomerGroupingController *controller, QWidget *parent)
    : TitledSheet(QString(), 0.5, parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("customerGroupEditor"));
    const AppLocalizations &t = AppLocalizations::of();
    SystemTextField::Options nameOptions;
    // m_percentage is read when the name is submitted, not when this lambda is made, so the field
    // may be created further down.
    nameOptions.onSubmitted = [this] { m_percentage->lineEdit()->setFocus(); };
    m_name = new SystemTextField(t.cgGroupName(), controller->nameField(), nameOptions);
    m_name->setObjectName(QStringLiteral("groupName"));
    auto *percentage = new AmountField(t.cgPercentage(), controller->percentageField(), {});
    // The percentage may be negative.
    percentage->acceptLeadingMinus();
    m_percentage = percentage;
    m_percentage->setObjectName(QStringLiteral("groupPercentage"));
    m_active = new SystemSwitchTile(t.cgActive(), controller->isActive(), [this](bool on) {
        if (m_controller)
            m_controller->setIsActive(on);
    });
    m_active->setObjectName(QStringLiteral("groupActive"));
    // The result of save() is not used here: a save that fails emits no saved signal, so the sheet
    // stays open with the typed text.
    m_save = new CustomButton(ButtonType::greenFill, t.homeSave(), [this] {
        if (m_controller)
            fireAndForget(m_controller->save(AppLocalizations::of()));
    });
    m_save->setObjectName(QStringLiteral("groupSave"));
    for (QWidget *part : {static_cast<QWidget *>(m_name), static_cast<QWidget *>(m_percentage),
                          static_cast<QWidget *>(m_active), static_cast<QWidget *>(m_save)})
        content()->addWidget(part);
    content()->addStretch(1);

    connect(controller, &PageController::changed, this, &CustomerGroupEditorSheet::render);
    connect(controller, &CustomerGroupingController::saved, this, &QDialog::accept);
    render();
    chainTabOrder(this);
    m_name->lineEdit()->setFocus();
}

void CustomerGroupEditorSheet::render()
{
    if (!m_controller)
        return;
    const AppLocalizations &t = AppLocalizations::of();
    // The test is whether an id is present, not its value, so even an id of 0 would give the edit
    // title.
    titleLabel()->setText(m_controller->editingId() ? t.cgEditGroup() : t.cgAddGroup());
    m_active->setValue(m_controller->isActive());
    m_save->setBusy(m_controller->saving());
}
