#pragma once

#include "presentation/widgets/menu/dashboard_menu_item.h"

#include <QAbstractItemModel>

// The menu as a two-level model: sections on top, their tiles below.
// New sections of the same shape update the rows in place, so views and
// filters on it stay as they are.
class DashboardMenuModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Role {
        GlyphRole = Qt::UserRole + 1, // the item's icon name
        DestructiveRole,
        SectionRole, // true on a section row
    };

    explicit DashboardMenuModel(QObject *parent = nullptr);

    void setSections(QList<DashboardMenuSection> sections);
    const QList<DashboardMenuSection> &sections() const { return m_sections; }
    // The item of a tile row of this model; nullptr for a section row.
    const DashboardMenuItem *item(const QModelIndex &index) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    bool sameShape(const QList<DashboardMenuSection> &sections) const;

    QList<DashboardMenuSection> m_sections;
};
