/*
 * Puts the shared scaffold around a page's body and makes it fill the page. systemContentFrame
 * builds on systemPageFrame and adds keyboard handling for the content; systemErrorLine is a
 * separate helper for forms.
 */
#include "presentation/pages/system/common/page_frame/system_page_frame.h"

#include "presentation/theme/app_colors.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/page/frame_shortcuts.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/plain_label.h"

#include <QBoxLayout>

SystemPageScaffold *systemPageFrame(QWidget *page, const QString &title, QWidget *body,
                                    std::function<QCoro::Task<void>()> reload, const QList<QWidget *> &actions)
{
    auto *scaffold = new SystemPageScaffold(title, body, actions, std::move(reload), page);
    // Installs the page's top-level layout, so the page must not have one yet: Qt refuses a
    // second.
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scaffold);
    return scaffold;
}

SystemPageScaffold *systemContentFrame(QWidget *page, const QString &title, QWidget *body, QWidget *content,
                                       std::function<QCoro::Task<void>()> reload, const QList<QWidget *> &watched)
{
    SystemPageScaffold *scaffold = systemPageFrame(page, title, body, std::move(reload));
    // Shortcuts and tab order go on content, not on body, which may be a stack that also holds the
    // loading and error bodies.
    FrameShortcuts::install(content);
    keepTabOrderFromLayout(content, watched);
    return scaffold;
}

QLabel *systemErrorLine(const QString &name)
{
    auto *line = new PlainLabel;
    line->setObjectName(name);
    line->setWordWrap(true);
    line->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::red)));
    // An explicit hide keeps the line hidden when its parent is shown; the form has to show it
    // itself.
    line->hide();
    return line;
}
