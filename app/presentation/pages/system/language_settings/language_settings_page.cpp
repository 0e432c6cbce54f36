/*
 * Builds a short form with the language in use, a select for a new one, and Apply and Close in the
 * toolbar. A pick goes to the controller and changes nothing else until Apply is pressed. The
 * controller's changed signal then runs render, which writes both languages back into the form.
 * Without a controller the form is still built, but its select and Apply have no effect.
 */
#include "presentation/pages/system/language_settings/language_settings_page.h"

#include "core/error_hooks.h"
#include "core/navigation/router.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/common/page_frame/system_page_frame.h"
#include "presentation/pages/system/language_settings/language_settings_controller.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/page/frame_shortcuts.h"
#include "presentation/widgets/page/ops_form_section.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/plain_label.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {
// A short form reads best at a field's width, not across a wide window.
constexpr int kLanguageFormWidth = 560;
} // namespace

LanguageSettingsPage::LanguageSettingsPage(LanguageSettingsController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("languageSettingsPage"));
    const AppLocalizations &loc = AppLocalizations::of();
    // Captured by the select and the Apply button, so a call after the controller has gone finds
    // null and does nothing.
    const QPointer<LanguageSettingsController> c = controller;

    auto *currentRow = new QWidget;
    auto *currentLine = new QHBoxLayout(currentRow);
    currentLine->setContentsMargins(0, 0, 0, 12);
    currentLine->setSpacing(6);
    auto *currentCaption = new PlainLabel(loc.sysLangCurrent());
    currentCaption->setWordWrap(true);
    m_current = new PlainLabel;
    m_current->setObjectName(QStringLiteral("languageCurrent"));
    QFont bold = m_current->font();
    bold.setBold(true);
    m_current->setFont(bold);
    currentLine->addWidget(currentCaption);
    currentLine->addWidget(m_current);
    // The stretch takes the spare width, which keeps the language name right beside its caption.
    currentLine->addStretch(1);

    auto *newCaption = new PlainLabel(loc.sysLangNew());
    newCaption->setObjectName(QStringLiteral("languageNewCaption"));
    newCaption->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::slate700)));
    newCaption->setContentsMargins(0, 0, 0, 4);

    // The select works with the codes and shows names: the first callback below turns a code into
    // its label, the second passes a picked code on. A cleared select gives no code and leaves the
    // controller's choice as it was.
    QVariantList codes;
    for (const QString &code : LanguageSettingsController::languageCodes())
        codes << code;
    m_select = new SystemSearchSelect(
        loc.sysLangSelectLabel(), QVariant(), codes,
        [](const QVariant &code) {
            return LanguageSettingsController::languageName(AppLocalizations::of(), code.toString());
        },
        [c](const std::optional<QVariant> &code) {
            if (c && code)
                c->setSelectedLanguage(code->toString());
        });
    m_select->setObjectName(QStringLiteral("languageSelect"));

    auto *card = new OpsFormSection(loc.sysLangTitle(), {currentRow, newCaption, m_select});
    card->setObjectName(QStringLiteral("languageCard"));
    card->setMaximumWidth(kLanguageFormWidth);
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    // The card takes the width first, up to its maximum, and the stretch after it takes what is
    // left. In a row 900 wide the card stops at 560 and 340 stay empty beside it; in a row 400
    // wide the card fills it all.
    row->addWidget(card, 1);
    row->addStretch(0);

    m_apply = new CustomButton(ButtonType::greenFill, loc.sysLangApply(), [c] {
        if (c)
            fireAndForget(c->apply());
    });
    m_apply->setObjectName(QStringLiteral("languageApply"));
    OpsFormShell::fitToToolbar(m_apply);
    FrameShortcuts::tag(m_apply->button(), FrameShortcuts::Action::save);
    m_close = OpsFormShell::outlinedButton(loc.sysCcClose(), QStringLiteral("close"), QStringLiteral("languageClose"),
                                           AppColors::primaryBlue);
    m_close->setProperty("kitToolbar", true);
    m_close->setFixedHeight(OpsFormShell::kToolbarButtonHeight);
    // Leaves without applying: a language that was only picked has not touched the locale, the
    // stored settings or the server.
    connect(m_close, &QPushButton::clicked, this, [] { Router::instance().back(); });

    auto *shell = new OpsFormShell({holder}, OpsFormShell::actionRow({m_apply, m_close}));
    systemContentFrame(this, loc.sysLanguage(), shell, shell);

    // Both connections need a live controller. The second shows the Apply button as busy for as
    // long as applying() holds.
    if (m_controller) {
        connect(m_controller, &PageController::changed, this, &LanguageSettingsPage::render);
        m_apply->bindBusy(m_controller.data(), &PageController::changed, [c] { return c && c->applying(); });
    }
    // The controller may have set its languages before the page was connected, so the first values
    // are fetched here instead of waiting for a signal.
    render();
    // The form opens on its one field.
    m_select->box()->setFocus();
}

void LanguageSettingsPage::render()
{
    LanguageSettingsController *c = m_controller;
    if (!c)
        return;
    // This follows the language in use, so it changes when Apply switches the locale and not when
    // a new one is picked.
    m_current->setText(LanguageSettingsController::languageName(AppLocalizations::of(), c->currentLanguage()));
    // Writing the picked code back cannot start a loop of signals, because setSelectedLanguage
    // returns early for a code it already holds.
    m_select->setValue(c->selectedLanguage());
}
