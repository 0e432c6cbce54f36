/*
 * Builds a form whose fields, logo card and Save button sit over one controller, and redraws from
 * that controller's state. The constructor assembles the parts, hands them to a state stack and a
 * page frame, then connects the controller's changed signal to render(). Clicks go the other way:
 * the button callbacks start controller coroutines and touch no widget themselves, so their
 * effects come back through render(). Field captions and field keys are two lists matched by
 * index, and m_fields must keep that same order for field() to find its widget. The controller is
 * held through a QPointer, and the page can also be built without one.
 */
#include "presentation/pages/system/company_profile/company_profile_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/common/page_frame/system_page_frame.h"
#include "presentation/pages/system/common/page_frame/system_state_stack.h"
#include "presentation/pages/system/company_profile/company_profile_controller.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/page/frame_shortcuts.h"
#include "presentation/widgets/page/ops_form_columns.h"
#include "presentation/widgets/page/ops_form_section.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/plain_label.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>

namespace {
const QString kCpResource = CompanyProfileController::kResource;

using ProfileKeyboard = SystemTextFieldKeyboard;

// Defaults to plain text typed left to right, so an entry of profileFieldLooks() names just what
// differs.
struct ProfileFieldLook
{
    QString label;
    ProfileKeyboard keyboard = ProfileKeyboard::text;
    bool leftToRight = true;
};

// The caption, keyboard and direction of each profile field, in order.
QList<ProfileFieldLook> profileFieldLooks()
{
    // The order must match CompanyProfileController::fieldKeys(), because buildSection() reads
    // both lists with the same index. There are 22 entries, 0 to 21, and a caption inserted in one
    // list alone would label all later fields wrongly.
    const AppLocalizations &l = AppLocalizations::of();
    return {
        {l.sysCompanyNameFa(), ProfileKeyboard::text, false},
        {l.sysCompanyNameEn()},
        {l.sysCompanyManagement(), ProfileKeyboard::text, false},
        {l.sysCompanyServicesFa(), ProfileKeyboard::text, false},
        {l.sysCompanyServicesEn()},
        {l.sysCompanyWebpageTitle()},
        {l.sysCompanySloganFa(), ProfileKeyboard::text, false},
        {l.sysCompanySloganEn()},
        {l.sysCompanyRegistrationNumber(), ProfileKeyboard::number},
        {l.sysCompanyEconomicCode(), ProfileKeyboard::number},
        {l.sysCompanyNationalId(), ProfileKeyboard::number},
        {l.sysCompanyPostalCode(), ProfileKeyboard::number},
        {l.sysCompanyAddressFa(), ProfileKeyboard::multiline, false},
        {l.sysCompanyAddressEn(), ProfileKeyboard::multiline},
        {l.sysCompanyPhone(), ProfileKeyboard::phone},
        {l.sysCompanyMobile(), ProfileKeyboard::phone},
        {l.sysCompanyFax(), ProfileKeyboard::phone},
        {l.sysCompanyEmail(), ProfileKeyboard::email},
        {l.sysCompanyWebsite()},
        {l.sysCompanyTlgBotToken()},
        {l.sysCompanyTlgChatId(), ProfileKeyboard::number},
        {l.sysCompanyLanguage()},
    };
}

// The image bytes of a data URL: the base64 after its last comma.
QPixmap profileLogoPixmap(const QString &dataUrl)
{
    // Without a comma the whole string is taken as base64. With "data:image/png;base64,AAAA" the
    // part after the comma, "AAAA", goes on.
    const qsizetype comma = dataUrl.lastIndexOf(QLatin1Char(','));
    const QByteArray base64 = (comma < 0 ? dataUrl : dataUrl.mid(comma + 1)).toLatin1();
    const auto decoded = QByteArray::fromBase64Encoding(base64);
    // Bytes that are no readable image leave the pixmap null, and renderLogo() takes that as a
    // logo it can't show.
    QPixmap pixmap;
    if (decoded)
        pixmap.loadFromData(*decoded);
    return pixmap;
}
} // namespace

// The widgets are made first and the signal is connected after them, because render() uses the
// stack, the error label, the logo labels and the buttons without checking that they exist. A null
// controller still gives a complete page, with no error banner lookups and no focus follower.
CompanyProfilePage::CompanyProfilePage(CompanyProfileController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("companyProfilePage"));
    const AppLocalizations &loc = AppLocalizations::of();

    // Fields 1 to 14, then the logo with fields 15 to 22.
    QWidget *details = buildSection(loc.sysCompanyExchangeDetails(), 0, 13);
    auto *side = new QWidget;
    auto *sideColumn = new QVBoxLayout(side);
    sideColumn->setContentsMargins(0, 0, 0, 0);
    sideColumn->setSpacing(0);
    sideColumn->addWidget(buildLogoCard());
    // Must come after the details section: buildSection() appends to m_fields, so this call order
    // puts field 14 at position 14, where field() looks for it.
    sideColumn->addWidget(buildSection(loc.sysCompanyContactBot(), 14, 21));
    auto *columns = new OpsFormColumns({details, side});
    m_error = new PlainLabel;
    m_error->setObjectName(QStringLiteral("companyProfileError"));
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::red)));
    // Stays hidden until render() finds an error text to show.
    m_error->hide();
    m_shell = new OpsFormShell({columns, m_error}, buildActions());
    // Keeps the scroll area itself from taking the keyboard focus, which is meant for the fields
    // inside it.
    m_shell->scrollArea()->setFocusPolicy(Qt::NoFocus);
    if (controller) {
        controller->lookups()->showIn(m_shell->errorBanner());
        // The follower starts from the record shown now, and render() then tells it of later
        // records.
        m_focus.emplace(m_shell->toolbar(), controller->shownRecord());
    }
    m_stack = new SystemStateStack(m_shell, systemRetry(controller));

    m_scaffold = systemPageFrame(this, loc.sysCompanyProfile(), m_stack, controller);
    FrameShortcuts::install(m_shell);
    keepTabOrderFromLayout(m_shell);

    if (m_controller)
        connect(m_controller, &PageController::changed, this, &CompanyProfilePage::render);
    // Draws the state the controller already has, without waiting for its next changed signal.
    render();
}

// Both bounds are inclusive indexes into the looks and the keys: 0 and 13 give fourteen fields, 14
// and 21 give eight. Without a controller the fields are still made, with a null in place of what
// the controller holds for the key.
QWidget *CompanyProfilePage::buildSection(const QString &title, int first, int last)
{
    const QPointer<CompanyProfileController> c = m_controller;
    const QList<ProfileFieldLook> looks = profileFieldLooks();
    const QStringList &keys = CompanyProfileController::fieldKeys();
    QList<QWidget *> fields;
    for (int i = first; i <= last; ++i) {
        const QString &key = keys.at(i);
        SystemTextField::Options options;
        options.keyboardType = looks.at(i).keyboard;
        if (looks.at(i).keyboard == ProfileKeyboard::multiline)
            options.maxLines = 2;
        // For the other fields the direction is left unset instead of being forced to
        // right-to-left.
        if (looks.at(i).leftToRight)
            options.textDirection = Qt::LeftToRight;
        // No other key is marked as required.
        options.required = key == QLatin1String("faName");
        if (key == QLatin1String("sysLang"))
            options.maxLength = 2;
        if (key == QLatin1String("botToken"))
            options.obscureText = true;
        auto *field = new SystemTextField(looks.at(i).label, c ? c->field(key) : nullptr, options);
        field->setObjectName(QStringLiteral("companyProfile_") + key);
        // m_fields runs across both sections for lookup by key, while the local list holds just
        // the widgets of this section.
        m_fields << field;
        fields << field;
    }
    return new OpsFormSection(title, fields);
}

// Makes both the picture label and the "no logo" text; renderLogo() decides which of them show.
QWidget *CompanyProfilePage::buildLogoCard()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<CompanyProfileController> c = m_controller;
    auto *area = new QWidget;
    // A fixed height keeps the card from jumping when renderLogo() swaps a picture of up to 120
    // pixels for the 48 pixel icon with its text.
    area->setFixedHeight(160);
    auto *areaColumn = new QVBoxLayout(area);
    areaColumn->setAlignment(Qt::AlignCenter);
    m_logo = new QLabel;
    m_logo->setObjectName(QStringLiteral("companyProfileLogo"));
    m_logo->setAlignment(Qt::AlignCenter);
    areaColumn->addWidget(m_logo, 1);
    m_logoText = new PlainLabel(loc.sysCompanyNoLogo());
    m_logoText->setObjectName(QStringLiteral("companyProfileNoLogo"));
    m_logoText->setAlignment(Qt::AlignCenter);
    m_logoText->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::slate700)));
    areaColumn->addWidget(m_logoText);

    auto *hint = new PlainLabel(loc.sysCompanyLogoHint());
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::mutedGrey)));

    m_select = OpsFormShell::outlinedButton(loc.sysCompanySelectImage(), QStringLiteral("image"),
                                            QStringLiteral("companyProfileSelectImage"), AppColors::primaryBlue);
    // The callback captures the QPointer by value, so a click after the controller is gone does
    // nothing.
    connect(m_select, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->pickLogo());
    });
    m_clear = OpsFormShell::outlinedButton(loc.sysCompanyClearImage(), QStringLiteral("delete_outline"),
                                           QStringLiteral("companyProfileClearImage"), AppColors::red);
    connect(m_clear, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->deleteLogo());
    });
    auto *buttons = new QWidget;
    auto *buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(8);
    buttonRow->addWidget(m_select);
    buttonRow->addWidget(m_clear);
    buttonRow->addStretch(1);
    // One gate wraps both buttons, so choosing and clearing a logo depend on the same update
    // permission as Save.
    return new OpsFormSection(loc.sysCompanyLogo(), {area, hint, new PermissionGate(kCpResource, QStringLiteral("update"), buttons)});
}

QWidget *CompanyProfilePage::buildActions()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<CompanyProfileController> c = m_controller;
    m_save = new CustomButton(ButtonType::greenFill, loc.sysSave(), [c] {
        if (c)
            fireAndForget(c->save());
    });
    m_save->setObjectName(QStringLiteral("companyProfileSave"));
    OpsFormShell::fitToToolbar(m_save);
    FrameShortcuts::tag(m_save->button(), FrameShortcuts::Action::save);
    // Binding needs a live object to listen to, so it is skipped without a controller. The
    // callback checks the pointer again because the controller may be deleted before the button.
    if (c)
        m_save->bindBusy(c.data(), &PageController::changed, [c] { return c && c->saving(); });
    return OpsFormShell::actionRow({new PermissionGate(kCpResource, QStringLiteral("update"), m_save)});
}

// Returns null for an unknown key, and also for a known key that has no widget at its position,
// since QList::value() gives a null pointer when out of range.
SystemTextField *CompanyProfilePage::field(const QString &key) const
{
    const qsizetype at = CompanyProfileController::fieldKeys().indexOf(key);
    return at < 0 ? nullptr : m_fields.value(at);
}

bool CompanyProfilePage::showsLoadingBody() const
{
    return m_stack->showsLoading();
}

bool CompanyProfilePage::showsErrorBody() const
{
    return m_stack->showsError();
}

SystemErrorBody *CompanyProfilePage::errorBody() const
{
    return m_stack->errorBody();
}

void CompanyProfilePage::render()
{
    CompanyProfileController *c = m_controller;
    if (!c)
        return;
    // Loading covers the form while a record is awaited or during the first load. A reload with a
    // record already loaded leaves the form in place, unless awaitingRecord() says otherwise.
    m_stack->showState(c->awaitingRecord() || (!c->loaded() && c->loadingRecord()), c->loadFailed(), c->loadError());
    m_error->setText(c->errorText());
    m_error->setVisible(!c->errorText().isEmpty());
    renderLogo();
    m_select->setEnabled(!c->logoUploading());
    // The form opens with the cursor in its first field.
    if (!m_focused && m_stack->showsContent()) {
        // Done once per page: render() runs on each change, and moving the focus again would pull
        // the cursor out of the field being typed in. It waits until the stack shows the form.
        m_focused = true;
        m_fields.first()->lineEdit()->setFocus(Qt::OtherFocusReason);
    }
    if (m_focus)
        m_focus->follow(c->shownRecord(), c->loading() || c->busy());
}

// Expects a live controller, which render() has checked before calling.
void CompanyProfilePage::renderLogo()
{
    CompanyProfileController *c = m_controller;
    const std::optional<QString> logo = c->logo();
    // Depends on a logo being stored and not on its being readable, so a broken one can still be
    // cleared. It stands before the early return so that it is set on each call.
    m_clear->setVisible(logo.has_value());
    // Skips decoding and scaling when the logo is the same as last time. m_logoDrawn is needed for
    // the first call: with no logo, both values are empty and equal, and the icon would never be
    // drawn.
    if (m_logoDrawn && logo == m_logoShown)
        return;
    m_logoDrawn = true;
    m_logoShown = logo;
    const QPixmap pixmap = logo ? profileLogoPixmap(*logo) : QPixmap();
    if (!pixmap.isNull()) {
        // Fits the picture into 300 by 120 without distortion. A 600 by 600 image becomes 120 by
        // 120, one of 900 by 180 becomes 300 by 60, and a smaller image is enlarged.
        m_logo->setPixmap(pixmap.scaled(300, 120, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        m_logoText->hide();
        return;
    }
    // None, or one that does not decode: the image icon and the text.
    const QString icon = logo ? QStringLiteral("broken_image") : QStringLiteral("image");
    m_logo->setPixmap(AppIcons::icon(icon, AppColors::mutedGrey).pixmap(48, 48));
    m_logoText->show();
}
