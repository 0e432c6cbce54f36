/*
 * Builds the customer account screen as a stack of four views (loading, load error, short view,
 * full form) and keeps it in step with its controller. The constructor builds the views once and
 * connects render() to the controller's changed signal; later updates only change what those
 * widgets show. Widget callbacks pass input to the controller's setters or start its tasks, and
 * render() writes the controller's state back into the widgets. Text fields differ: they get the
 * controller's text objects when they are built, so render() does not set their contents.
 * Callbacks hold the controller through a QPointer and do nothing once it is deleted.
 */
#include "presentation/pages/accounts/customer_editor/customer_editor_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/accounts/common/account_editor_actions.h"
#include "presentation/pages/accounts/common/account_header_card.h"
#include "presentation/shared/customers/customer_opening_balance_rail.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/record/form_lookups.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/fields/amount_validator.h"
#include "presentation/widgets/fields/ops_field_pair.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/overlays/activity_indicator.h"
#include "presentation/widgets/page/ops_form_columns.h"
#include "presentation/widgets/page/ops_form_section.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/page/system_error_body.h"
#include "presentation/widgets/page/system_loading_body.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/plain_label.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
using Field = CustomerEditorController::Field;

// The values are indexes into m_stack, so they must follow the order of the addWidget() calls in
// the constructor: loading 0, error 1, short view 2, editor 3. A view added in the middle changes
// both places.
enum Page { loadingPage, errorPage, shortPage, editorPage };

QPushButton *toolbarButton(const QString &text, const QString &icon, const QString &name, QRgb color = AppColors::primaryBlue)
{
    return OpsFormShell::outlinedButton(text, icon, name, color);
}

// The dropdown offers 0 to 8. Type 0 has no case of its own and gets its text from the default, as
// does any number outside the list.
QString idTypeLabel(const AppLocalizations &loc, qint64 type)
{
    switch (type) {
    case 1: return loc.dcIdNationalCard();
    case 2: return loc.dcIdResidence();
    case 3: return loc.dcIdPassport();
    case 4: return loc.dcIdWorkCard();
    case 5: return loc.dcIdLicense();
    case 6: return loc.dcIdInsurance();
    case 7: return loc.dcIdRegistration();
    case 8: return loc.dcIdOther();
    default: return loc.dcIdNone();
    }
}

// Both ends are included: range(0, 8) gives nine values, and a last below first gives an empty
// list. They are stored as qint64, like the dropdowns' starting values and what the callbacks read
// with toLongLong().
QVariantList range(int first, int last)
{
    QVariantList values;
    for (int i = first; i <= last; ++i)
        values << qint64(i);
    return values;
}
} // namespace

CustomerEditorPage::CustomerEditorPage(CustomerEditorController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("customerEditorPage"));
    // The controller must not be null here, because buildEditor() calls it directly. The QPointer
    // is for the retry callback below, which runs whenever the user asks for it.
    const QPointer<CustomerEditorController> c = controller;
    m_stack = new QStackedWidget;
    m_stack->addWidget(new SystemLoadingBody);
    m_errorBody = new SystemErrorBody(QString(), [c] {
        if (c)
            fireAndForget(c->load());
    });
    m_stack->addWidget(m_errorBody);
    m_stack->addWidget(buildShortView());
    m_stack->addWidget(buildEditor());

    m_scaffold = new SystemPageScaffold(AppLocalizations::of().homeCreateCustomer(), m_stack, {}, {}, this);
    // The label belongs to the scaffold and is found by its object name. If none matches, m_title
    // is null, title() returns an empty string and render() leaves the title alone.
    m_title = m_scaffold->findChild<QLabel *>(QStringLiteral("pageTitle"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scaffold);
    connect(controller, &PageController::changed, this, &CustomerEditorPage::render);
    // The signal only reports later changes, so the first state is drawn by hand. This has to
    // follow both build methods, because render() uses their widgets without null checks.
    render();
}

QString CustomerEditorPage::title() const
{
    return m_title ? m_title->text() : QString();
}

// One nationality value has two selects, because it sits at a different place among the legal and
// the individual fields. This returns the one render() leaves visible: the legal one for any
// non-zero type, the individual one for 0 or when the controller is gone.
LookupSelect *CustomerEditorPage::nationalitySelect() const
{
    return m_controller && m_controller->custType() != 0 ? m_nationalityLegal : m_nationalityIndividual;
}

// The view for accounts whose isCustomerEditor() is false. The name label stays empty here, and
// render() fills it from the route when this view is chosen.
QWidget *CustomerEditorPage::buildShortView()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<CustomerEditorController> c = m_controller;
    m_shortView = new QWidget;
    m_shortView->setObjectName(QStringLiteral("accountShortView"));
    auto *column = new QVBoxLayout(m_shortView);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    m_shortName = new PlainLabel(m_shortView);
    m_shortName->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 16px;"));
    column->addWidget(m_shortName);
    auto *sentence = new PlainLabel(loc.dcDetailsUnsupported(), m_shortView);
    sentence->setWordWrap(true);
    column->addWidget(sentence);
    m_shortBalance = new QPushButton(loc.dcAccountBalance(), m_shortView);
    m_shortBalance->setObjectName(QStringLiteral("shortBalance"));
    m_shortBalance->setProperty("kitButton", QStringLiteral("filled"));
    connect(m_shortBalance, &QPushButton::clicked, this, [c] {
        if (c)
            c->openBalance();
    });
    m_shortStatement = new QPushButton(loc.statement(), m_shortView);
    m_shortStatement->setObjectName(QStringLiteral("shortStatement"));
    m_shortStatement->setProperty("kitButton", QStringLiteral("filled"));
    connect(m_shortStatement, &QPushButton::clicked, this, [c] {
        if (c)
            c->openStatement();
    });
    column->addWidget(m_shortBalance);
    column->addWidget(m_shortStatement);
    column->addStretch(1);
    return m_shortView;
}

// Builds one picture tile. The photo flag picks the texts, the object names, the upload call and
// which pair of members (frame and button) is filled at the end. It must run once with true and
// once with false, since render() uses both pairs. Hints and spinners go into shared lists because
// both tiles show and hide them together.
QWidget *CustomerEditorPage::mediaTile(const QString &title, bool photo)
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<CustomerEditorController> c = m_controller;
    auto *tile = new QWidget;
    auto *column = new QVBoxLayout(tile);
    column->setContentsMargins(0, 0, 0, 0);
    auto *heading = new PlainLabel(title, tile);
    heading->setStyleSheet(QStringLiteral("font-weight: 700;"));
    column->addWidget(heading);
    auto *frame = new QLabel(tile);
    frame->setObjectName(photo ? QStringLiteral("customerPhotoFrame") : QStringLiteral("customerIdScanFrame"));
    frame->setFixedHeight(140);
    frame->setAlignment(Qt::AlignCenter);
    frame->setStyleSheet(QStringLiteral("QLabel { border: 1px solid %1; border-radius: 8px; background: %2; }")
                             .arg(AppColors::css(AppColors::outlineVariant), AppColors::css(AppColors::white)));
    column->addWidget(frame);
    auto *hint = new PlainLabel(loc.cuSaveFirst(), tile);
    hint->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(AppColors::css(AppColors::mutedGrey)));
    m_mediaHints << hint;
    column->addWidget(hint);
    auto *spinner = new ActivityIndicator(10, tile);
    m_mediaSpinners << spinner;
    column->addWidget(spinner, 0, Qt::AlignHCenter);
    auto *upload = new QPushButton(AppIcons::icon(QStringLiteral("upload"), AppColors::primaryBlue),
                                   photo ? loc.dcUploadPhoto() : loc.dcUploadIdScan(), tile);
    upload->setObjectName(photo ? QStringLiteral("uploadPhoto") : QStringLiteral("uploadIdScan"));
    upload->setProperty("kitButton", QStringLiteral("text"));
    connect(upload, &QPushButton::clicked, this, [c, photo] {
        if (c)
            fireAndForget(photo ? c->uploadPic() : c->uploadIdScan());
    });
    column->addWidget(upload, 0, Qt::AlignLeading);
    (photo ? m_picFrame : m_idScanFrame) = frame;
    (photo ? m_uploadPic : m_uploadIdScan) = upload;
    return tile;
}

// Works from the inside out: fields, then sections, then the content column, then the shell with
// the actions on top. The starting values given here, such as type 0, an empty date or a switch
// that is off, only last until render() writes the controller's own.
QWidget *CustomerEditorPage::buildEditor()
{
    const AppLocalizations &loc = AppLocalizations::of();
    CustomerEditorController *controller = m_controller;
    const QPointer<CustomerEditorController> c = controller;
    // This helper may capture the raw pointer because it is only called while buildEditor() runs.
    // Callbacks that the widgets keep capture c instead and test it on each call.
    const auto field = [controller](const QString &label, Field which, SystemTextField::Options options = {}) {
        return new SystemTextField(label, controller->text(which), options);
    };
    const auto lookup = [](const QString &label, std::function<void(std::optional<qint64>)> chosen) {
        return new LookupSelect(label, std::move(chosen), SystemSearchSelectOptions{true, true});
    };
    // Codes and numbers read left to right, in the language's digits.
    const SystemTextField::Options code = SystemTextField::Options::code();

    m_header = new AccountHeaderCard(QStringLiteral("customer"), controller->permissionKey(), QStringLiteral("check"),
                                     [c] {
                                         if (c)
                                             fireAndForget(c->toggleActive());
                                     });

    // Customer details.
    m_custType = new SystemDropdown(loc.dcCustomerType(), qint64(0), range(0, 1), [c](const QVariant &value) {
        if (c)
            c->setCustType(value.toLongLong());
    }, [](const QVariant &value) {
        const AppLocalizations &texts = AppLocalizations::of();
        return value.toLongLong() == 0 ? texts.dcCustomerIndividual() : texts.dcCustomerLegal();
    });
    SystemTextField::Options required;
    required.required = true;
    auto *fullName = field(loc.ccIdentityFullName(), Field::fullname, required);
    // Both nationality selects use this callback and so write the same value. render() then sets
    // that value on both, which keeps the choice when the customer type is switched.
    const auto chooseNationality = [c](std::optional<qint64> id) {
        if (c)
            c->setNationality(id);
    };
    m_nationalityLegal = lookup(loc.remNationality(), chooseNationality);
    m_nationalityIndividual = lookup(loc.remNationality(), chooseNationality);
    auto *economic = field(loc.dcEconomicCode(), Field::coNationalCode, code);
    // The id code is built twice, here and as idCodeIndividual, at the place each customer type
    // needs. Both ask the controller for the same Field::idCode text.
    auto *idCodeLegal = field(loc.homeIdCode(), Field::idCode, code);
    auto *father = field(loc.dcFather(), Field::father);
    m_idType = new SystemDropdown(loc.dcIdType(), qint64(0), range(0, 8), [c](const QVariant &value) {
        if (c)
            c->setIdType(value.toLongLong());
    }, [](const QVariant &value) { return idTypeLabel(AppLocalizations::of(), value.toLongLong()); });
    m_idIssuedFrom = lookup(loc.dcIdIssuedFrom(), [c](std::optional<qint64> id) {
        if (c)
            c->setIdIssuedFrom(id);
    });
    auto *issuePlace = field(loc.dcIdIssuedFromDp(), Field::idIssuedFromDp);
    auto *idCodeIndividual = field(loc.homeIdCode(), Field::idCode, code);
    m_birthDate = new SystemDateField(loc.dcBirthDate(), QString(), [c](const QString &date) {
        if (c)
            c->setBirthDate(date);
    });
    m_idExpireDate = new SystemDateField(loc.dcIdExpireDate(), QString(), [c](const QString &date) {
        if (c)
            c->setIdExpireDate(date);
    });
    // render() shows one of these lists and hides the other. Fields in neither, such as the full
    // name, the id issuer and the dates, stay visible for both types. A new field for one type
    // must go into its list as well as into the section below.
    m_legalOnly = {economic, idCodeLegal, m_nationalityLegal};
    m_individualOnly = {father, m_nationalityIndividual, m_idType, idCodeIndividual};
    auto *details = new OpsFormSection(loc.dcCustomerDetails(),
                                       {m_custType, fullName, economic, idCodeLegal, m_nationalityLegal, father,
                                        m_nationalityIndividual, m_idType, m_idIssuedFrom, issuePlace, idCodeIndividual,
                                        new OpsFieldPair(m_birthDate, m_idExpireDate),
                                        new OpsFieldPair(field(loc.dcVatTrn(), Field::vatTrnCode, code),
                                                         field(loc.dcJob(), Field::jobName))});

    // Contact and address.
    SystemTextField::Options phone = code;
    phone.keyboardType = SystemTextFieldKeyboard::phone;
    SystemTextField::Options email;
    email.textDirection = Qt::LeftToRight;
    email.keyboardType = SystemTextFieldKeyboard::email;
    SystemTextField::Options lines;
    lines.maxLines = 3;
    m_activeSms = new SystemSwitchTile(loc.dcActiveSms(), false, [c](bool on) {
        if (c)
            c->setActiveSms(on);
    });
    m_country = lookup(loc.dcCountry(), [c](std::optional<qint64> id) {
        if (c)
            c->setAddCountryId(id);
    });
    m_city = lookup(loc.dcCity(), [c](std::optional<qint64> id) {
        if (c)
            c->setAddCityId(id);
    });
    auto *contact = new OpsFormSection(loc.dcContactSection(),
                                       {field(loc.remTel(), Field::mobile, phone), m_activeSms,
                                        new OpsFieldPair(field(loc.dcPhone(), Field::phone, phone),
                                                         field(loc.aboutEmail(), Field::email, email)),
                                        field(loc.ccIdentityAddress(), Field::address, lines),
                                        field(loc.dcZipCode(), Field::zipCode, code),
                                        new OpsFieldPair(m_country, m_city)});

    // Group and limit.
    m_group = lookup(loc.sysUsGroup(), [c](std::optional<qint64> id) {
        if (c)
            c->setDiscountId(id);
    });
    // Mode 0 stands for no limit and 1 for an amount. The limit field is built either way and
    // render() shows it only for mode 1; hiding it does not clear its text.
    m_payLimitMode = new SystemDropdown(loc.dcPayLimitMode(), qint64(0), range(0, 1), [c](const QVariant &value) {
        if (c)
            c->setPayLimitMode(value.toLongLong());
    }, [](const QVariant &value) {
        const AppLocalizations &texts = AppLocalizations::of();
        return value.toLongLong() == 0 ? texts.dcPayLimitNone() : texts.dcPayLimitAmount();
    });
    SystemTextField::Options amount = code;
    amount.keyboardType = SystemTextFieldKeyboard::number;
    m_payLimit = field(loc.dcPayLimit(), Field::payLimit, amount);
    m_payLimit->lineEdit()->setValidator(new AmountValidator(m_payLimit->lineEdit()));
    auto *group = new OpsFormSection(loc.sysUsGroup(), {m_group, m_payLimitMode, m_payLimit,
                                                        field(loc.homeDescription(), Field::remark, lines)});

    // Pictures.
    auto *pictures = new OpsFormSection(loc.dcPictures(), {new OpsFieldPair(mediaTile(loc.dcCustomerPhoto(), true),
                                                                             mediaTile(loc.dcIdScan(), false))});

    m_rail = new CustomerOpeningBalanceRailSlot(QStringLiteral("ob-"));

    m_error = new PlainLabel;
    m_error->setObjectName(QStringLiteral("customerErrorLine"));
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::red)));

    // Holds the header, the form columns and the rail, but not the error line or the actions. The
    // tab order and the first focus are both worked out from this widget, so they leave those two
    // out.
    m_formContent = new QWidget;
    auto *content = new QVBoxLayout(m_formContent);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(12);
    content->addWidget(m_header);
    content->addWidget(new OpsFormColumns({details, contact, group, pictures}));
    content->addWidget(m_rail);

    // The actions, at the top of the form.
    m_banks = toolbarButton(loc.cuBankAccounts(), QStringLiteral("account_balance"), QStringLiteral("customerBanks"));
    // The window is looked up at the click and not while building, when this page need not have
    // been placed in its final window yet. That is why this callback also captures the page.
    connect(m_banks, &QPushButton::clicked, this, [this, c] {
        if (c)
            fireAndForget(c->openBanks(window()));
    });
    // The banks button goes in wrapped in a gate that takes the controller's permission key and
    // the bankAccounts action, so the shell never gets the bare button.
    m_actions = new AccountEditorActions(
        controller, QStringLiteral("customer"),
        {new PermissionGate(controller->permissionKey(), QStringLiteral("bankAccounts"), m_banks)}, true);
    auto *shell = new OpsFormShell({m_error, m_formContent}, m_actions);
    // The lookups get the shell's own banner, separate from m_error, which render() fills from the
    // controller's error().
    controller->lookups()->showIn(shell->errorBanner());
    m_editor = shell;
    // Comes after the sections are in m_formContent, since the order is taken from that widget's
    // layout. Fields added to it later would need another call.
    keepTabOrderFromLayout(m_formContent);
    return shell;
}

// There are three outcomes. The picture is drawn only when the account has one and its image is
// not null. With has and failed both set, the broken icon appears. Otherwise the plain icon is
// used, which also covers a picture that exists but has not arrived yet. The shows property
// records the outcome.
void CustomerEditorPage::renderMedia(QLabel *frame, const QImage &image, bool has, bool failed)
{
    if (has && !image.isNull()) {
        // The frame is 140 high, so 132 leaves 8 pixels spare, the same as is taken off the width.
        // In a frame 308 wide the bounds are 300 x 132, and a 1000 x 500 image becomes 264 x 132.
        // The width is the one at this call; a later resize does not rescale the picture until the
        // next render().
        frame->setPixmap(QPixmap::fromImage(image).scaled(QSize(frame->width() - 8, 132), Qt::KeepAspectRatio,
                                                          Qt::SmoothTransformation));
        frame->setProperty("shows", QStringLiteral("picture"));
        return;
    }
    const bool broken = has && failed;
    frame->setPixmap(AppIcons::icon(broken ? QStringLiteral("broken_image") : QStringLiteral("image"), AppColors::lightSlate)
                         .pixmap(48, 48));
    frame->setProperty("shows", broken ? QStringLiteral("broken") : QStringLiteral("placeholder"));
}

// Runs on each changed signal and reads everything afresh from the controller. The checks go from
// loading to account kind to load failure, and each returns early, so the form's widgets keep
// their old values until the editor view is reached.
void CustomerEditorPage::render()
{
    CustomerEditorController *c = m_controller;
    if (!c)
        return;
    const AppLocalizations &loc = AppLocalizations::of();
    // The title is set ahead of the early returns so that it is also right in the loading, error
    // and short views.
    const bool create = c->isNew();
    if (m_title)
        m_title->setText(create ? loc.homeCreateCustomer() : loc.dcDetails());
    if (c->loading()) {
        m_stack->setCurrentIndex(loadingPage);
        return;
    }
    // Tested before loadFailed(), so an account of another kind gets the short view even when
    // loading failed. Without a name in the route its id stands in: 57 is shown as #57.
    if (!c->isCustomerEditor()) {
        const CustomerAccountRoute &route = c->route();
        m_shortName->setText(route.accountName.isEmpty() ? QStringLiteral("#") + QString::number(route.accountId)
                                                         : route.accountName);
        m_stack->setCurrentIndex(shortPage);
        return;
    }
    if (c->loadFailed()) {
        m_errorBody->messageLabel()->setText(c->error());
        m_stack->setCurrentIndex(errorPage);
        return;
    }
    // Must be read before the next line switches the stack. It is true only when this call is the
    // one that brings the editor up from another view.
    const bool opening = m_stack->currentIndex() != editorPage;
    m_stack->setCurrentIndex(editorPage);

    m_header->setValues(create, c->headerName(), c->isActive(), c->customerKey().value_or(QString()), c->openingDate(),
                        c->openedBy());

    const bool legal = c->custType() != 0;
    for (QWidget *w : std::as_const(m_legalOnly))
        w->setVisible(legal);
    for (QWidget *w : std::as_const(m_individualOnly))
        w->setVisible(!legal);
    m_custType->setValue(c->custType());
    // One list of countries serves both nationality selects, the id issuer and the address
    // country.
    m_nationalityLegal->setLookup(c->countries(), c->nationality());
    m_nationalityIndividual->setLookup(c->countries(), c->nationality());
    m_idType->setValue(c->idType());
    m_idIssuedFrom->setLookup(c->countries(), c->idIssuedFrom());
    m_birthDate->setValue(c->birthDate());
    m_idExpireDate->setValue(c->idExpireDate());
    m_activeSms->setValue(c->activeSms());
    m_country->setLookup(c->countries(), c->addCountryId());
    m_city->setLookup(c->cities(), c->addCityId());
    m_group->setLookup(c->groups(), c->discountId());
    m_payLimitMode->setValue(c->payLimitMode());
    m_payLimit->setVisible(c->payLimitMode() == 1);

    renderMedia(m_picFrame, c->picImage(), c->hasPic(), c->picFailed());
    renderMedia(m_idScanFrame, c->idScanImage(), c->hasIdScan(), c->idScanFailed());
    // A new account shows only the hints. A saved one shows the upload buttons, or the spinners
    // while uploading() is true. That flag covers both tiles, so sending the photo also hides the
    // scan's button and no second upload can be started from there.
    for (QLabel *hint : std::as_const(m_mediaHints))
        hint->setVisible(create);
    for (QWidget *spinner : std::as_const(m_mediaSpinners))
        spinner->setVisible(!create && c->uploading());
    m_uploadPic->setVisible(!create && !c->uploading());
    m_uploadIdScan->setVisible(!create && !c->uploading());

    m_rail->showAccount(c->accountAid(), c->hasSavedAccount());

    // A failed load has already returned above with its message on the error page, so this line
    // carries the errors that leave the form usable.
    m_error->setVisible(!c->error().isEmpty());
    m_error->setText(c->error());
    m_actions->render();
    // Focus is placed once in the page's life. A reload that passes through the loading view makes
    // opening true again, and without m_focused it would pull the cursor back to the first field
    // while the user is working.
    if (opening && !m_focused) {
        m_focused = true;
        focusFirstIn(m_formContent);
    }
}
