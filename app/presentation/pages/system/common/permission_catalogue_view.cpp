/*
 * Shows the catalogue model as a tree the user cannot fold, and turns a click, Return or Enter on
 * a category's tick-all cell into a request signal on the model. activate changes no tick itself:
 * it passes on the category's id and the wanted state. Each model reset leads back to layOut,
 * which opens the tree again.
 */
#include "presentation/pages/system/common/permission_catalogue_view.h"

#include "presentation/widgets/list/line_text_delegate.h"

#include "presentation/pages/system/common/permission_catalogue_model.h"

#include <QHeaderView>
#include <QKeyEvent>

PermissionCatalogueView::PermissionCatalogueView(PermissionCatalogueModel *model, QWidget *parent)
    : QTreeView(parent)
    , m_catalogue(model)
{
    setObjectName(QStringLiteral("permissionCatalogue"));
    setModel(model);
    LineTextDelegate::install(this);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(false);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < model->columnCount(); ++column)
        header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    // setModel has already connected the view's own reset, which drops expansion and spans, so
    // layOut runs after it and restores both.
    connect(model, &QAbstractItemModel::modelReset, this, &PermissionCatalogueView::layOut);
    connect(this, &QAbstractItemView::clicked, this, &PermissionCatalogueView::activate);
    layOut();
}

void PermissionCatalogueView::layOut()
{
    expandAll();
    if (m_catalogue->base() != PermissionCatalogueModel::Base::user)
        return;
    // On other bases the category rows keep their separate columns, which the group page needs for
    // its tick-all cells.
    for (int row = 0; row < m_catalogue->rowCount(); ++row)
        setFirstColumnSpanned(row, {}, true);
}

void PermissionCatalogueView::activate(const QModelIndex &index)
{
    // A valid parent means a row beneath a category, which has nothing to run here.
    if (!index.isValid() || index.parent().isValid() || m_catalogue->base() != PermissionCatalogueModel::Base::group)
        return;
    if (index.column() != PermissionCatalogueModel::kCheckAllColumn
        && index.column() != PermissionCatalogueModel::kUncheckAllColumn)
        return;
    const qint64 category = index.data(PermissionCatalogueModel::CategoryIdRole).toLongLong();
    emit m_catalogue->categoryTickRequested(category, index.column() == PermissionCatalogueModel::kCheckAllColumn);
}

void PermissionCatalogueView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        activate(currentIndex());
        // Accepted even when activate did nothing, so the key does not travel on to a parent
        // widget.
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}
