#include "presentation/pages/system/common/page_frame/system_page_frame.h"

#include "presentation/widgets/page/system_page_scaffold.h"

#include <QBoxLayout>

SystemPageScaffold *systemPageFrame(QWidget *page, const QString &title, QWidget *body,
                                    std::function<QCoro::Task<void>()> reload, const QList<QWidget *> &actions)
{
    auto *scaffold = new SystemPageScaffold(title, body, actions, std::move(reload), page);
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scaffold);
    return scaffold;
}
