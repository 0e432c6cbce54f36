/*
 * Makes the icon buttons of a register's header and hangs an export menu on one of them. The
 * button is created without a parent, so whoever places it takes ownership; the menu then belongs
 * to the button and is destroyed with it.
 */
#include "presentation/shared/register/register_header.h"

#include "core/error_hooks.h"
#include "presentation/shared/register/register_controller.h"
#include "presentation/theme/app_colors.h"
#include "presentation/theme/app_theme.h"
#include "presentation/widgets/app_icons.h"

#include <QMenu>
#include <QPointer>
#include <QToolButton>

QToolButton *registerHeaderButton(const QString &glyph, const QString &tooltip, const QString &name, bool large)
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(AppIcons::icon(glyph, AppColors::white));
    button->setIconSize(large ? QSize(24, 24) : QSize(22, 22));
    button->setMinimumSize(large ? QSize(40, 40) : QSize(36, 36));
    button->setAutoRaise(true);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    // Only the large button sets a focus policy and the bar style sheet; the small one keeps the
    // QToolButton defaults.
    if (large) {
        button->setFocusPolicy(Qt::StrongFocus);
        button->setStyleSheet(AppThemes::barButtonSheet());
    }
    return button;
}

QMenu *addRegisterExportMenu(QToolButton *button, RegisterController *controller, const QString &excelText,
                             const QString &pdfText)
{
    auto *menu = new QMenu(button);
    // The menu lives as long as the button, which may be longer than the controller, so the
    // entries test this guard before exporting.
    QPointer<RegisterController> guard(controller);
    const auto add = [menu, guard](const QString &text, const QString &key, int format) {
        QAction *action = menu->addAction(text);
        action->setObjectName(key);
        action->setData(key);
        QObject::connect(action, &QAction::triggered, menu, [guard, format] {
            if (guard)
                fireAndForget(guard->exportList(format));
        });
    };
    add(excelText, QStringLiteral("xlsx"), 0);
    add(pdfText, QStringLiteral("pdf"), 1);
    button->setMenu(menu);
    // InstantPopup opens the menu on press, so the button needs no click handler of its own.
    button->setPopupMode(QToolButton::InstantPopup);
    return menu;
}
