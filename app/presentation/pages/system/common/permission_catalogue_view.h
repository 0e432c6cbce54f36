#pragma once

#include <QTreeView>

class PermissionCatalogueModel;

// The permission catalogue on a page: every category open, its rows with
// their tick boxes beneath. Space ticks the current row; on the group page a
// click or Enter on a category's "Check all" or "Uncheck all" runs it.
class PermissionCatalogueView : public QTreeView
{
    Q_OBJECT
public:
    explicit PermissionCatalogueView(PermissionCatalogueModel *model, QWidget *parent = nullptr);

    PermissionCatalogueModel *catalogue() const { return m_catalogue; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void layOut();
    void activate(const QModelIndex &index);

    PermissionCatalogueModel *m_catalogue;
};
