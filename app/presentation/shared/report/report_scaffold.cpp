/*
 * Puts a report's frame into a titled page scaffold and lets it fill the page without margins; the
 * page must not have a layout yet, as Qt refuses a second one.
 */
#include "presentation/shared/report/report_scaffold.h"

#include "presentation/shared/report/report_frame.h"

#include <QVBoxLayout>

SystemPageScaffold *reportScaffold(QWidget *page, const QString &title, ReportFrame *frame,
                                   SystemPageScaffold::RefreshCallback reload, const QList<QWidget *> &actions)
{
    auto *scaffold = new SystemPageScaffold(title, frame, actions, std::move(reload));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(scaffold);
    return scaffold;
}
