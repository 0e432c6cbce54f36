#pragma once

// A case in another language, set as the client's switch of language sets
// it: the texts, the number locale of the language (never the machine's) and
// the reading direction. The guard it answers puts English back.

#include "kovra_app_controller.h"
#include "l10n/localization_scope.h"

#include <QGuiApplication>
#include <QLocale>
#include <QScopeGuard>

namespace language_switch {

[[nodiscard]] inline auto use(const QString &code)
{
    const QLocale before;
    LocalizationScope::instance()->setLocale(code);
    QLocale::setDefault(QLocale(KovraAppController::formattingLocaleFor(code)));
    QGuiApplication::setLayoutDirection(KovraAppController::layoutDirectionFor(code));
    return qScopeGuard([before] {
        LocalizationScope::instance()->setLocale(QStringLiteral("en"));
        QLocale::setDefault(before);
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    });
}

} // namespace language_switch
