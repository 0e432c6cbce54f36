/*
 * Builds the user form's widgets once and then keeps them in step with UserFormController. The
 * constructor makes three sections and the action row, connects the controller's changed signal to
 * render() and calls render() for the first state. From then on switches and selects call the
 * controller's setters, and render() copies its state back into them. The text fields are given
 * the controller's own TextControllers, so render() does not copy their text. The controller is
 * held by QPointer and may be null, which is why the callbacks test it before use.
 */
#include "presentation/pages/system/user_form/user_form_page.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/common/page_frame/system_page_frame.h"
#include "presentation/pages/system/common/page_frame/system_state_stack.h"
#include "presentation/pages/system/user_form/user_form_controller.h"
#include "presentation/shared/record/form_lookups.h"
#include "presentation/shared/record/record_save_offer.h"
#include "presentation/shared/system_labels.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/page/frame_shortcuts.h"
#include "presentation/widgets/page/ops_form_columns.h"
#include "presentation/widgets/page/ops_form_section.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/plain_label.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

namespace {
const QStringList kIdKey{QStringLiteral("id")};
// A cash box goes by its "aid", and by "id" only when "aid" is absent. The same key list has to be
// given to idsOf() and findRow(); otherwise the offered ids would not find their labels.
const QStringList kCashKeys{QStringLiteral("aid"), QStringLiteral("id")};
// Serves both as the least height of the photo box and as the height a picture is scaled to, so
// the box does not jump between icon and picture.
constexpr int kPhotoBoxHeight = 160;

QVariantList asItems(const QList<qint64> &ids)
{
    QVariantList items;
    for (const qint64 id : ids)
        items << QVariant(id);
    return items;
}

// No id becomes an invalid variant, which is how the selects are given "nothing chosen". chosen()
// is the way back.
QVariant asValue(std::optional<qint64> id)
{
    return id ? QVariant(*id) : QVariant();
}

// Two forms of "nothing" arrive here, an empty optional and an invalid variant, and both become an
// unset id. Without the second test toLongLong() would turn an invalid variant into the id 0.
std::optional<qint64> chosen(const std::optional<QVariant> &value)
{
    if (!value || !value->isValid())
        return std::nullopt;
    return value->toLongLong();
}

QString pickLabel(const QVariantMap &row)
{
    return systemPick(row, {QStringLiteral("name"), QStringLiteral("title")});
}
} // namespace

// The order matters: the sections and actions have to exist before render(), which uses their
// widgets without testing them. The signal is therefore connected only after everything is built,
// and render() is called once by hand because the controller may have changed before the page was
// listening.
UserFormPage::UserFormPage(UserFormController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("userFormPage"));
    const AppLocalizations &loc = AppLocalizations::of();

    auto *columns = new OpsFormColumns({buildDetails(), buildAccess(), buildPhoto()});
    m_error = systemErrorLine(QStringLiteral("userFormError"));
    m_shell = new OpsFormShell({columns, m_error}, buildActions());
    // Failures from loadLookups() appear in the shell's banner, apart from m_error, which render()
    // fills with the controller's own error text.
    if (controller)
        controller->lookups()->showIn(m_shell->errorBanner());
    // Keeps the scroll area itself out of the Tab order, so that focus goes from field to field.
    m_shell->scrollArea()->setFocusPolicy(Qt::NoFocus);
    m_stack = new SystemStateStack(m_shell, systemRetry(controller));
    // Exists only when there is a controller to follow, which is why render() tests it before use.
    if (controller)
        m_focus.emplace(m_shell->toolbar(), controller->shownRecord());

    m_scaffold = systemContentFrame(this, loc.sysUsFormTitle(), m_stack, m_shell, systemReload(controller));

    if (m_controller)
        connect(m_controller, &PageController::changed, this, &UserFormPage::render);
    render();
}

QWidget *UserFormPage::buildDetails()
{
    const AppLocalizations &loc = AppLocalizations::of();
    // The callbacks copy this QPointer instead of capturing the page. If the controller is deleted
    // first, a late click or label request finds null and does nothing or gives an empty text.
    const QPointer<UserFormController> c = m_controller;

    SystemTextField::Options required;
    required.required = true;
    m_fullName = new SystemTextField(loc.sysUsFullName(), c ? c->fullNameController() : nullptr, required);
    m_fullName->setObjectName(QStringLiteral("userFormFullName"));
    m_jobTitle = new SystemTextField(loc.sysUsJobTitle(), c ? c->jobTitleController() : nullptr);
    m_jobTitle->setObjectName(QStringLiteral("userFormJobTitle"));

    SystemTextField::Options email;
    email.keyboardType = SystemTextField::KeyboardType::email;
    email.textDirection = Qt::LeftToRight;
    m_email = new SystemTextField(loc.sysUsEmail(), c ? c->emailController() : nullptr, email);
    m_email->setObjectName(QStringLiteral("userFormEmail"));

    SystemTextField::Options login = required;
    login.textDirection = Qt::LeftToRight;
    m_loginName = new SystemTextField(loc.sysUsLoginName(), c ? c->loginNameController() : nullptr, login);
    m_loginName->setObjectName(QStringLiteral("userFormLoginName"));

    SystemTextField::Options password;
    password.textDirection = Qt::LeftToRight;
    password.obscureText = true;
    // Worked out once, while the form is being built. When a save or a load changes whether the
    // user is new, render() adjusts the star on the label.
    password.required = !c || c->isNew();
    m_password = new SystemTextField(loc.sysUsPassword(), c ? c->passwordController() : nullptr, password);
    m_password->setObjectName(QStringLiteral("userFormPassword"));
    // Never offered to the clipboard or an input method's memory.
    m_password->lineEdit()->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    // The switch only tells the controller. The echo mode of the password field is set in
    // render(), so field and switch follow the same value.
    m_showPassword = new SystemSwitchTile(loc.sysUsShowPassword(), false, [c](bool on) {
        if (c)
            c->setShowPassword(on);
    });
    m_showPassword->setObjectName(QStringLiteral("userFormShowPassword"));

    SystemTextField::Options mobile;
    mobile.keyboardType = SystemTextField::KeyboardType::phone;
    mobile.textDirection = Qt::LeftToRight;
    m_mobile = new SystemTextField(loc.sysUsMobile(), c ? c->mobileController() : nullptr, mobile);
    m_mobile->setObjectName(QStringLiteral("userFormMobile"));

    // Gives two lines, each a field's label, a colon and its rule, so the user can read the rules
    // for login name and password before validate() turns a save down.
    auto *hint = new PlainLabel(loc.sysUsLoginName() + QStringLiteral(": ") + loc.sysUsLoginRule() + QLatin1Char('\n')
                                + loc.sysUsPassword() + QStringLiteral(": ") + loc.sysUsPasswordRule());
    hint->setObjectName(QStringLiteral("userFormRules"));
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: %1; font-size: 12pt;").arg(AppColors::css(AppColors::slate700)));

    // Starts without items, and render() fills them in. The label is looked up by id in the
    // controller's current list each time it is asked for, so it follows a reload, and an id with
    // no row gives findRow()'s empty map. SystemDropdown takes the change handler before the label
    // function.
    m_language = new SystemDropdown(
        loc.sysUsUiLanguage(), QVariant(), {},
        [c](const QVariant &id) {
            if (c)
                c->setUiLanguage(id.isValid() ? std::optional<qint64>(id.toLongLong()) : std::nullopt);
        },
        [c](const QVariant &id) {
            return c ? pickLabel(UserFormController::findRow(c->languages(), kIdKey, id.toLongLong()))
                     : QString();
        });
    m_language->setObjectName(QStringLiteral("userFormLanguage"));

    // SystemSearchSelect takes the label function first and the change handler second, the reverse
    // of the dropdown above. Its handler receives an optional, which chosen() turns into an id or
    // none.
    m_account = new SystemSearchSelect(
        loc.sysUsAccount(), QVariant(), {},
        [c](const QVariant &id) {
            return c ? systemAccountLabel(UserFormController::findRow(c->accounts(), kIdKey, id.toLongLong()))
                     : QString();
        },
        [c](const std::optional<QVariant> &id) {
            if (c)
                c->setAccount(chosen(id));
        });
    m_account->setObjectName(QStringLiteral("userFormAccount"));
    m_cash = new SystemSearchSelect(
        loc.sysUsDefaultCash(), QVariant(), {},
        [c](const QVariant &id) {
            return c ? systemAccountLabel(UserFormController::findRow(c->cashes(), kCashKeys, id.toLongLong()))
                     : QString();
        },
        [c](const std::optional<QVariant> &id) {
            if (c)
                c->setDefaultCash(chosen(id));
        });
    m_cash->setObjectName(QStringLiteral("userFormCash"));
    // Starts on, like the controller's own default for a new user; the other switches start off
    // for the same reason.
    m_enabled = new SystemSwitchTile(loc.sysBrActive(), true, [c](bool on) {
        if (c)
            c->setEnabled(on);
    });
    m_enabled->setObjectName(QStringLiteral("userFormEnabled"));
    m_alarms = new SystemSwitchTile(loc.sysUsShowAlarms(), false, [c](bool on) {
        if (c)
            c->setShowAlarms(on);
    });
    m_alarms->setObjectName(QStringLiteral("userFormAlarms"));

    return new OpsFormSection(loc.sysUsDetails(), {m_fullName, m_jobTitle, m_email, m_loginName, m_password,
                                                   m_showPassword, m_mobile, hint, m_language, m_account, m_cash,
                                                   m_enabled, m_alarms});
}

QWidget *UserFormPage::buildAccess()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<UserFormController> c = m_controller;
    m_group = new SystemSearchSelect(
        loc.sysUsUserGroup(), QVariant(), {},
        [c](const QVariant &id) {
            return c ? pickLabel(UserFormController::findRow(c->groups(), kIdKey, id.toLongLong())) : QString();
        },
        [c](const std::optional<QVariant> &id) {
            if (c)
                c->setGroup(chosen(id));
        });
    m_group->setObjectName(QStringLiteral("userFormGroup"));
    m_currency = new SystemSearchSelect(
        loc.sysUsDefaultCurrency(), QVariant(), {},
        [c](const QVariant &id) {
            return c ? systemCurrencyLabel(UserFormController::findRow(c->currencies(), kIdKey, id.toLongLong()))
                     : QString();
        },
        [c](const std::optional<QVariant> &id) {
            if (c)
                c->setDefaultCurrency(chosen(id));
        });
    m_currency->setObjectName(QStringLiteral("userFormCurrency"));
    m_permissions = OpsFormShell::outlinedButton(loc.sysUsPermissions(), QStringLiteral("admin_panel_settings"),
                                                 QStringLiteral("userFormPermissions"), AppColors::primaryBlue);
    // The page is the connection's context object, so Qt drops the connection when the page goes.
    // A user without an id is turned away with a message in openPermissions().
    connect(m_permissions, &QPushButton::clicked, this, [c] {
        if (c)
            c->openPermissions();
    });
    m_onlyCurrency = new SystemSwitchTile(loc.sysUsOnlyDefaultCurrency(), false, [c](bool on) {
        if (c)
            c->setOnlyDefaultCurrency(on);
    });
    m_onlyCurrency->setObjectName(QStringLiteral("userFormOnlyCurrency"));
    m_onlyVouchers = new SystemSwitchTile(loc.sysUsOnlySelfVouchers(), false, [c](bool on) {
        if (c)
            c->setOnlyOwnVouchers(on);
    });
    m_onlyVouchers->setObjectName(QStringLiteral("userFormOnlyVouchers"));
    m_onlyAccount = new SystemSwitchTile(loc.sysUsOnlySelfAccount(), false, [c](bool on) {
        if (c)
            c->setOnlyOwnAccount(on);
    });
    m_onlyAccount->setObjectName(QStringLiteral("userFormOnlyAccount"));
    return new OpsFormSection(loc.sysUsTabAccessLevel(),
                              {m_group, m_currency, m_permissions, m_onlyCurrency, m_onlyVouchers, m_onlyAccount});
}

QWidget *UserFormPage::buildPhoto()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<UserFormController> c = m_controller;
    m_photo = new QLabel;
    m_photo->setObjectName(QStringLiteral("userFormPhoto"));
    m_photo->setAlignment(Qt::AlignCenter);
    m_photo->setMinimumHeight(kPhotoBoxHeight);
    m_photoNote = new PlainLabel;
    m_photoNote->setObjectName(QStringLiteral("userFormPhotoNote"));
    m_photoNote->setWordWrap(true);
    m_photoNote->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::slate700)));
    m_selectPhoto = OpsFormShell::outlinedButton(loc.sysUsSelectPhoto(), QStringLiteral("photo"),
                                                 QStringLiteral("userFormSelectPhoto"), AppColors::primaryBlue);
    connect(m_selectPhoto, &QPushButton::clicked, this, [c] {
        // For a new user the click ends here without a message, since the note under the photo
        // already asks to save first.
        if (c && c->editedUserId())
            fireAndForget(c->pickAndUploadPhoto());
    });
    m_clearPhoto = OpsFormShell::outlinedButton(loc.sysUsClearPhoto(), QStringLiteral("delete"),
                                                QStringLiteral("userFormClearPhoto"), AppColors::red);
    connect(m_clearPhoto, &QPushButton::clicked, this, [c] {
        // The task is started and not awaited, because a click handler cannot wait. While it runs,
        // render() keeps both photo buttons disabled through photoBusy().
        if (c && c->photo())
            fireAndForget(c->clearPhoto());
    });
    auto *buttons = new QWidget;
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 8, 0, 0);
    row->addWidget(m_selectPhoto);
    row->addWidget(m_clearPhoto);
    row->addStretch(1);
    return new OpsFormSection(loc.sysUsTabPhoto(), {m_photo, m_photoNote, buttons});
}

QWidget *UserFormPage::buildActions()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<UserFormController> c = m_controller;
    // Made first, because the busy binding, the read-only hint and the permission gate below are
    // all attached to this button.
    m_save = new CustomButton(ButtonType::greenFill, loc.sysSave(), [c] {
        if (c)
            fireAndForget(c->save());
    });
    m_save->setObjectName(QStringLiteral("userFormSave"));
    OpsFormShell::fitToToolbar(m_save);
    FrameShortcuts::tag(m_save->button(), FrameShortcuts::Action::save);
    // Tied to the changed signal and to saving() alone, so the button shows as busy during a save
    // but not during a photo upload or a load.
    if (c)
        m_save->bindBusy(c.data(), &PageController::changed, [c] { return c && c->saving(); });
    m_readOnlyHint = recordReadOnlyHint();
    if (c)
        followRecordSave(c.data(), m_save->button(), m_readOnlyHint);
    // A small widget of its own around the gate, so that render() can swap the gate inside this
    // layout and leave the action row as it is.
    m_saveSlot = new QWidget;
    auto *slot = new QHBoxLayout(m_saveSlot);
    slot->setContentsMargins(0, 0, 0, 0);
    // Starts with the right to create; render() replaces the gate when the form holds an existing
    // user.
    m_saveGate = new PermissionGate(UserFormController::kResource, QStringLiteral("create"), m_save);
    slot->addWidget(m_saveGate);

    m_cancel = OpsFormShell::textButton(QStringLiteral("undo"), loc.cancel(), QStringLiteral("userFormCancel"));
    connect(m_cancel, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->cancel());
    });
    m_new = OpsFormShell::textButton(QStringLiteral("person_add"), loc.sysUsNewUser(), QStringLiteral("userFormNew"));
    // The shared shortcut action is called newVoucher, but on this page it starts a new user.
    FrameShortcuts::tag(m_new, FrameShortcuts::Action::newVoucher);
    connect(m_new, &QPushButton::clicked, this, [c] {
        if (c)
            c->newUser();
    });
    return OpsFormShell::actionRow({m_new, m_cancel, m_readOnlyHint, m_saveSlot});
}

bool UserFormPage::showsLoadingBody() const
{
    return m_stack->showsLoading();
}

// Draws one of three things and notes which in m_photoShows: "person" without a photo, "photo" for
// a picture that loads, "broken" for a text that does not decode or is no image. Called from
// render(), which has already made sure that the controller exists, as it is used here untested.
void UserFormPage::renderPhoto()
{
    UserFormController *c = m_controller;
    const std::optional<QString> photo = c->photo();
    const QString text = photo.value_or(QString());
    // render() runs on every change, and decoding up to 2 MB each time would be wasteful, so an
    // unchanged text is skipped. The flag is needed for the first call: a user without a photo
    // gives an empty text, equal to the initial m_shownPhotoText, and the person icon would never
    // be set.
    if (m_photoShownOnce && text == m_shownPhotoText)
        return;
    m_photoShownOnce = true;
    m_shownPhotoText = text;
    const AppLocalizations &loc = AppLocalizations::of();
    if (text.isEmpty()) {
        m_photoShows = QStringLiteral("person");
        m_photo->setPixmap(AppIcons::icon(QStringLiteral("person"), AppColors::slate700).pixmap(64, 64));
        m_photo->setToolTip(loc.sysUsTabPhoto());
        m_photo->setAccessibleName(loc.sysUsTabPhoto());
        return;
    }
    QPixmap image;
    const std::optional<QByteArray> bytes = UserFormController::photoBytes(text);
    if (bytes && image.loadFromData(*bytes)) {
        m_photoShows = QStringLiteral("photo");
        // The width follows the height, so proportions are kept: 400 by 800 pixels become 80 by
        // 160. Smaller pictures are enlarged, 40 by 80 also ending at 80 by 160.
        m_photo->setPixmap(image.scaledToHeight(qMax(kPhotoBoxHeight, 1), Qt::SmoothTransformation));
    } else {
        m_photoShows = QStringLiteral("broken");
        m_photo->setPixmap(AppIcons::icon(QStringLiteral("broken_image"), AppColors::slate700).pixmap(64, 64));
    }
    m_photo->setToolTip(loc.sysUsTabPhoto());
    m_photo->setAccessibleName(loc.sysUsTabPhoto());
}

// Copies the controller's whole state into the widgets, whatever it was that changed. It is run by
// the constructor and by each changed signal, so it has to give the same result when repeated; the
// steps that must not repeat are guarded by m_gateForNew, m_focused and the photo's remembered
// text.
void UserFormPage::render()
{
    UserFormController *c = m_controller;
    if (!c)
        return;
    const AppLocalizations &loc = AppLocalizations::of();
    // A user that did not load gives way to the error and Retry: a blank
    // form in its place would save as a new user.
    m_stack->showState(c->awaitingRecord(), c->loadFailed(), c->loadError());

    // Affects only how the characters are drawn; the text in the password's controller stays as it
    // is.
    m_password->lineEdit()->setEchoMode(c->showPassword() ? QLineEdit::Normal : QLineEdit::Password);
    m_showPassword->setValue(c->showPassword());
    // The star marks the password as required for a new user only, in line with validate(), which
    // accepts an empty one for an existing user.
    m_password->label()->setText(loc.sysUsPassword() + (c->isNew() ? QStringLiteral(" *") : QString()));

    QVariantList languages = asItems(UserFormController::idsOf(c->languages(), kIdKey));
    const QVariant language = asValue(c->uiLanguage());
    // The dropdown is given the language only if the list contains it, and nothing otherwise, as
    // before the list has arrived. The controller keeps its id meanwhile, so a save still sends
    // it. The selects below get their value without this test.
    m_language->setItems(languages, languages.contains(language) ? language : QVariant());
    m_account->setItems(asItems(UserFormController::idsOf(c->accounts(), kIdKey)));
    m_account->setValue(asValue(c->account()));
    // Uses kCashKeys like the label function in buildDetails(), so that value, items and labels
    // all speak of the same number.
    m_cash->setItems(asItems(UserFormController::idsOf(c->cashes(), kCashKeys)));
    m_cash->setValue(asValue(c->defaultCash()));
    m_group->setItems(asItems(UserFormController::idsOf(c->groups(), kIdKey)));
    m_group->setValue(asValue(c->group()));
    m_currency->setItems(asItems(UserFormController::idsOf(c->currencies(), kIdKey)));
    m_currency->setValue(asValue(c->defaultCurrency()));
    m_enabled->setValue(c->enabled());
    m_alarms->setValue(c->showAlarms());
    m_onlyCurrency->setValue(c->onlyDefaultCurrency());
    m_onlyVouchers->setValue(c->onlyOwnVouchers());
    m_onlyAccount->setValue(c->onlyOwnAccount());

    renderPhoto();
    // For a saved user the note shows the text about the size limit as a standing reminder, the
    // same one that uploadPhotoFile() gives for a file that is too large.
    m_photoNote->setText(c->isNew() ? loc.sysUsSaveFirstForPhoto() : loc.sysUsPhotoTooLarge());
    m_selectPhoto->setEnabled(!c->photoBusy());
    // Clearing also needs a photo to clear, whereas selecting is only held back while a photo
    // request is under way.
    m_clearPhoto->setEnabled(!c->photoBusy() && c->photo().has_value());

    // Save is gated by the action it would take: create for a new user, update otherwise.
    if (m_gateForNew != c->isNew()) {
        // Saving a new user gives it an id, so isNew() turns false and the gate changes from
        // "create" to "update"; New turns it back. Remembering the last state avoids building a
        // gate on every render.
        m_gateForNew = c->isNew();
        PermissionGate *old = m_saveGate;
        // The new gate takes over the same m_save, so the button keeps its shortcut tag, busy
        // binding and read-only handling through the swap.
        m_saveGate = new PermissionGate(UserFormController::kResource,
                                        m_gateForNew ? QStringLiteral("create") : QStringLiteral("update"), m_save);
        // The layout hands back the old item, which is ours to delete.
        delete m_saveSlot->layout()->replaceWidget(old, m_saveGate);
        // Deletion waits for the event loop, because this render may have been set off by a click
        // on the button that sat inside the old gate.
        old->deleteLater();
    }

    m_error->setText(c->errorText());
    // An empty error line is hidden, so it takes no room in the form.
    m_error->setVisible(!c->errorText().isEmpty());
    m_new->setEnabled(!c->busy());
    m_cancel->setEnabled(!c->busy());
    // The form opens with the cursor in its first field, and New puts it back there.
    if (!m_focused && !c->loading()) {
        m_focused = true;
        m_fullName->lineEdit()->setFocus(Qt::OtherFocusReason);
    }
    // Told of the shown record on each render, along with whether the form is still loading or
    // busy, so that a change of record can be noticed here after the first focus has been given.
    if (m_focus)
        m_focus->follow(c->shownRecord(), c->loading() || c->busy());
}
