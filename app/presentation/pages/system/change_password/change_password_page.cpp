/*
 * Builds the password form and keeps it in step with its controller. Two signals drive the
 * display: changed() runs render() for the name, the loading state and the hidden or plain
 * entries, while typing in the new password runs showStrength() alone. Presses go the other way,
 * to the controller's toggles and submit(). The constructor builds the form before it connects or
 * draws, because both drawing methods use the widgets that buildForm() creates. With no controller
 * the form is still built, with a strength of 0.
 */
#include "presentation/pages/system/change_password/change_password_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/change_password/change_password_controller.h"
#include "presentation/pages/system/common/page_frame/system_page_frame.h"
#include "presentation/pages/system/common/page_frame/system_state_stack.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/page/frame_shortcuts.h"
#include "presentation/widgets/page/ops_form_section.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/plain_label.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

namespace {
// A short form reads best at a field's width, not across a wide window.
constexpr int kPasswordFormWidth = 560;

QIcon passwordEyeIcon(bool hidden)
{
    // The open eye offers to show the text, the crossed one to hide it again.
    return AppIcons::icon(hidden ? QStringLiteral("visibility") : QStringLiteral("visibility_off"),
                          AppColors::primaryBlue);
}
} // namespace

ChangePasswordPage::ChangePasswordPage(ChangePasswordController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("changePasswordPage"));
    const AppLocalizations &loc = AppLocalizations::of();

    m_submit = new CustomButton(ButtonType::greenFill, loc.sysCpSubmit(), [this] { submit(); });
    m_submit->setObjectName(QStringLiteral("changePasswordSubmit"));
    OpsFormShell::fitToToolbar(m_submit);
    FrameShortcuts::tag(m_submit->button(), FrameShortcuts::Action::save);

    // buildForm() runs here and reads m_controller, which the initializer list has already set.
    auto *shell = new OpsFormShell({buildForm()}, OpsFormShell::actionRow({m_submit}));
    m_stack = new SystemStateStack(shell);
    systemContentFrame(this, loc.sysChangePassword(), m_stack, shell);

    if (m_controller) {
        connect(m_controller, &PageController::changed, this, &ChangePasswordPage::render);
        // The lambda keeps its own guarded copy of the pointer, so it answers false once the
        // controller is gone.
        m_submit->bindBusy(m_controller.data(), &PageController::changed,
                           [c = m_controller] { return c && c->submitting(); });
        connect(m_controller->newField(), &TextController::textChanged, this, &ChangePasswordPage::showStrength);
    }
    // No signal has arrived yet, so both displays are drawn once by hand.
    showStrength();
    render();
}

// Returns the field and hands its eye action back through the reference, so the caller can connect
// it and render() can change its icon.
SystemTextField *ChangePasswordPage::passwordField(const QString &label, TextController *text, const QString &name,
                                                  QAction *&eye)
{
    SystemTextField::Options options;
    options.obscureText = true;
    options.required = true;
    // Passwords are Latin: they read left to right in every language.
    options.textDirection = Qt::LeftToRight;
    auto *field = new SystemTextField(label, text, options);
    field->setObjectName(name);
    // Starts with the icon for hidden text, to match obscureText above.
    eye = field->lineEdit()->addAction(passwordEyeIcon(true), QLineEdit::TrailingPosition);
    eye->setObjectName(name + QStringLiteral("Eye"));
    return field;
}

QWidget *ChangePasswordPage::buildForm()
{
    const AppLocalizations &loc = AppLocalizations::of();
    // A guarded copy for the eye lambdas below: a press after the controller is gone does nothing.
    const QPointer<ChangePasswordController> c = m_controller;

    auto *userRow = new QWidget;
    auto *userLine = new QHBoxLayout(userRow);
    userLine->setContentsMargins(0, 0, 0, 8);
    userLine->setSpacing(6);
    auto *icon = new QLabel;
    icon->setPixmap(AppIcons::icon(QStringLiteral("person"), AppColors::slate700).pixmap(20, 20));
    auto *userCaption = new PlainLabel(loc.sysCpUserLabel() + QStringLiteral(": "));
    m_userName = new PlainLabel;
    m_userName->setObjectName(QStringLiteral("changePasswordUserName"));
    m_userName->setWordWrap(true);
    QFont bold = m_userName->font();
    bold.setBold(true);
    m_userName->setFont(bold);
    userLine->addWidget(icon);
    userLine->addWidget(userCaption);
    userLine->addWidget(m_userName);
    userLine->addStretch(1);

    // A plain pointer is enough here, as it is used only while the form is being built. Without a
    // controller the fields are given no text controller.
    ChangePasswordController *f = m_controller;
    m_current = passwordField(loc.sysCpCurrentPassword(), f ? f->currentField() : nullptr,
                              QStringLiteral("changePasswordCurrent"), m_currentEye);
    m_new = passwordField(loc.sysCpNewPassword(), f ? f->newField() : nullptr, QStringLiteral("changePasswordNew"),
                          m_newEye);
    m_repeat = passwordField(loc.sysCpConfirmPassword(), f ? f->repeatField() : nullptr,
                             QStringLiteral("changePasswordRepeat"), m_repeatEye);
    // The press changes only the controller's flag. The echo mode and the icon follow in render(),
    // through the changed signal.
    connect(m_currentEye, &QAction::triggered, this, [c] {
        if (c)
            c->toggleHideCurrent();
    });
    connect(m_newEye, &QAction::triggered, this, [c] {
        if (c)
            c->toggleHideNew();
    });
    connect(m_repeatEye, &QAction::triggered, this, [c] {
        if (c)
            c->toggleHideRepeat();
    });
    // Enter moves on to the next entry; in the last one it sends the change.
    connect(m_current->lineEdit(), &QLineEdit::returnPressed, this, [this] { m_new->lineEdit()->setFocus(); });
    connect(m_new->lineEdit(), &QLineEdit::returnPressed, this, [this] { m_repeat->lineEdit()->setFocus(); });
    connect(m_repeat->lineEdit(), &QLineEdit::returnPressed, this, [this] { submit(); });

    auto *strength = new QWidget;
    auto *strengthLine = new QHBoxLayout(strength);
    strengthLine->setContentsMargins(0, 4, 0, 4);
    strengthLine->setSpacing(10);
    m_strengthBar = new QProgressBar;
    m_strengthBar->setObjectName(QStringLiteral("changePasswordStrengthBar"));
    // Matches the scores of strengthOf(), so the score is the bar's value as it stands: 2 fills
    // two thirds.
    m_strengthBar->setRange(0, 3);
    m_strengthBar->setTextVisible(false);
    m_strengthBar->setFixedHeight(6);
    m_strengthLabel = new PlainLabel;
    m_strengthLabel->setObjectName(QStringLiteral("changePasswordStrength"));
    strengthLine->addWidget(m_strengthBar, 1);
    strengthLine->addWidget(m_strengthLabel);

    auto *rule = new PlainLabel(loc.sysCpPasswordRule());
    rule->setObjectName(QStringLiteral("changePasswordRule"));
    rule->setWordWrap(true);
    rule->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(AppColors::css(AppColors::slate700)));
    rule->setContentsMargins(0, 0, 0, 8);

    // The list sets the order on the form: the strength and the rule stand right after the new
    // password they speak about, before the repeat.
    auto *card = new OpsFormSection(loc.sysCpTitle(), {userRow, m_current, m_new, strength, rule, m_repeat});
    card->setObjectName(QStringLiteral("changePasswordCard"));
    card->setMaximumWidth(kPasswordFormWidth);

    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    // The card has the stretch and takes the width first, up to its maximum; the empty space after
    // it takes what is left. In an 800 pixel row the card gets 560 and the space 240.
    row->addWidget(card, 1);
    row->addStretch(0);
    return holder;
}

bool ChangePasswordPage::showsLoadingBody() const
{
    return m_stack->showsLoading();
}

// The button and Enter in the last entry both come here. A repeated press needs no check, because
// the controller ignores it while a change runs.
void ChangePasswordPage::submit()
{
    if (m_controller)
        fireAndForget(m_controller->submit());
}

// Label, bar length and both colours come from the one score, so they cannot disagree. The text
// and the bar use different colour tables.
void ChangePasswordPage::showStrength()
{
    const int score = m_controller ? ChangePasswordController::strengthOf(m_controller->newField()->text()) : 0;
    m_strengthLabel->setText(ChangePasswordController::strengthLabel(score, AppLocalizations::of()));
    m_strengthLabel->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;")
                                       .arg(AppColors::css(ChangePasswordController::strengthTextColor(score))));
    m_strengthBar->setValue(score);
    m_strengthBar->setStyleSheet(
        QStringLiteral("QProgressBar { background: %1; border: none; border-radius: 3px; }"
                       "QProgressBar::chunk { background: %2; border-radius: 3px; }")
            .arg(AppColors::css(AppColors::paleGrey), AppColors::css(ChangePasswordController::strengthColor(score))));
}

// Draws everything from the controller's present state and runs on each changed signal, so what it
// does must bear repeating.
void ChangePasswordPage::render()
{
    ChangePasswordController *c = m_controller;
    if (!c)
        return;
    const bool loading = c->loadingName();
    m_stack->showState(loading);
    const QString name = c->userName();
    // A dash holds the place while no name is known.
    m_userName->setText(name.isEmpty() ? QStringLiteral("\u2014") : name);

    // Sets the echo mode and the icon together, so the eye always matches what its field shows.
    const auto showHidden = [](SystemTextField *field, QAction *eye, bool hidden) {
        field->lineEdit()->setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
        eye->setIcon(passwordEyeIcon(hidden));
    };
    showHidden(m_current, m_currentEye, c->hideCurrent());
    showHidden(m_new, m_newEye, c->hideNew());
    showHidden(m_repeat, m_repeatEye, c->hideRepeat());

    // The form opens with the cursor in its first entry.
    if (!loading && !m_focused) {
        // Set once and kept: without it, a later signal, such as one from an eye press, would pull
        // the cursor back from the entry being typed. While the name loads the flag stays false,
        // so the focus is given by the first call after loading.
        m_focused = true;
        m_current->lineEdit()->setFocus();
    }
}
