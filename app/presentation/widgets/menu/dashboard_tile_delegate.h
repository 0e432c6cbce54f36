#pragma once

#include <QStyledItemDelegate>

// Draws the menu grid's rows: a section title in bold, or an entry as a
// compact white card with a light border: the icon in a tinted square at the
// leading side, the whole title beside it, wrapped onto as many lines as it
// needs (never cut). A dimmed entry keeps readable text; its icon is drawn at 45 %.
class DashboardTileDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kIconBox = 32;
    static constexpr int kIconSize = 20;

    explicit DashboardTileDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    static QFont titleFont(const QFont &base);
    static QFont sectionFont(const QFont &base);
    // The height of an entry of width that shows title.
    static int tileHeight(const QFont &base, const QString &title, int width);
    static int sectionHeight(const QFont &base);
    // Where an entry drawn in tileRect puts its icon square (left to right).
    static QRect iconBoxRect(const QRect &tileRect, const QFont &base, const QString &title);
    // The title's lines in an entry of width.
    static QStringList titleLines(const QString &title, const QFont &base, int width);

private:
    void paintSection(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    void paintTile(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
};
