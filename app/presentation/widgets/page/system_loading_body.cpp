/*
 * Centres one activity indicator in the body; the grid's single cell takes the whole area,
 * whatever its size.
 */
#include "presentation/widgets/page/system_loading_body.h"

#include "presentation/widgets/overlays/activity_indicator.h"

#include <QGridLayout>

SystemLoadingBody::SystemLoadingBody(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("systemLoadingBody"));
    auto *grid = new QGridLayout(this);
    grid->addWidget(new ActivityIndicator(10, this), 0, 0, Qt::AlignCenter);
}
