/*
 * Lays out the form for a new payer or receiver and closes with the created identity. The fields
 * work on the controller's own text controllers, and its changed signal brings render() to refresh
 * the error text and the button's busy state. The sheet is accepted by two routes: a save that
 * returns an identity, or found() when a post in doubt turns out to be stored. Both set m_created
 * before accept(); a save without a result leaves the sheet open for another try.
 */
#include "presentation/shared/cash_cheque/identity_form_sheet.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/cash_cheque/identity_form_controller.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/page/system_error_banner.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/plain_label.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

IdentityFormSheet::IdentityFormSheet(const AppLocalizations &loc, QWidget *parent)
    : TitledSheet(loc.ccNewIdentity(), 0.85, parent)
    , m_controller(new IdentityFormController(loc, this))
{
    setObjectName(QStringLiteral("identityFormSheet"));
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Has no parent yet; setWidget() below hands it to the scroll area, which then owns it.
    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    SystemTextField::Options required;
    required.required = true;
    column->addWidget(new SystemTextField(loc.ccIdentityFullName(), m_controller->fullName(), required, form));
    QVariantList types;
    // The range has to match the labels in idTypeLabel(), where 8 falls to other.
    for (int type = 0; type <= 8; ++type)
        types << type;
    // The label callback holds loc by reference, so loc has to live as long as the dropdown.
    column->addWidget(new SystemDropdown(
        loc.ccIdentityIdType(), m_controller->idType(), types,
        [this](const QVariant &v) { m_controller->setIdType(v.toInt()); },
        [&loc](const QVariant &v) { return IdentityFormController::idTypeLabel(loc, v.toInt()); }, form));
    const SystemTextField::Options code = SystemTextField::Options::code();
    column->addWidget(new SystemTextField(loc.ccIdentityIdCode(), m_controller->idCode(), code, form));
    column->addWidget(new SystemTextField(loc.ccIdentityNationality(), m_controller->nationality(), form));
    SystemTextField::Options phone = code;
    phone.keyboardType = SystemTextFieldKeyboard::phone;
    column->addWidget(new SystemTextField(loc.ccIdentityTel(), m_controller->tel(), phone, form));
    column->addWidget(new SystemTextField(loc.ccIdentityAddress(), m_controller->address(), form));

    m_error = new PlainLabel(form);
    m_error->setObjectName(QStringLiteral("identityFormError"));
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::red)));
    column->addWidget(m_error);
    column->addWidget(m_controller->writes()->doubt()->makeBanner(form));
    // The click handler is a plain function and can't await, so the task is started and left to
    // run on its own.
    m_save = new CustomButton(ButtonType::greenFill, loc.homeSave(), [this] { fireAndForget(save()); });
    m_save->setObjectName(QStringLiteral("identitySave"));
    column->addWidget(m_save);
    column->addStretch(1);
    scroll->setWidget(form);
    content()->addWidget(scroll, 1);

    // render() uses m_error and m_save, so it is connected after both exist.
    connect(m_controller, &IdentityFormController::changed, this, &IdentityFormSheet::render);
    connect(m_controller, &IdentityFormController::found, this, [this](const QVariantMap &identity) {
        m_created = identity;
        accept();
    });
    render();
}

void IdentityFormSheet::render()
{
    m_error->setText(m_controller->error());
    m_error->setVisible(!m_controller->error().isEmpty());
    m_save->setBusy(m_controller->busy());
}

QCoro::Task<void> IdentityFormSheet::save()
{
    // The sheet can be destroyed while the request runs; after the wait no member is touched until
    // self is tested.
    QPointer<IdentityFormSheet> self(this);
    const std::optional<QVariantMap> created = co_await m_controller->save();
    if (!self || !created)
        co_return;
    m_created = created;
    accept();
}
