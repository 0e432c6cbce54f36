#pragma once

#include <QStyledItemDelegate>

// Draws the menu grid's rows: a section title in bold, or a tile as a white
// card with a light border and a soft shadow, holding the icon in a tinted
// square over a title of at most two lines. A dimmed tile is drawn at 45 %.
class DashboardTileDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kIconBox = 44;
    static constexpr int kIconSize = 24;

    explicit DashboardTileDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    static QFont titleFont(const QFont &base);
    static QFont sectionFont(const QFont &base);
    static int tileHeight(const QFont &base);
    static int sectionHeight(const QFont &base);
    // Where a tile drawn in tileRect puts its icon square.
    static QRect iconBoxRect(const QRect &tileRect, const QFont &base, const QString &title);

private:
    void paintSection(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    void paintTile(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
};
