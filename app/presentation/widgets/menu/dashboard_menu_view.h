#pragma once

#include "presentation/widgets/menu/dashboard_menu_item.h"

#include <QModelIndex>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class DashboardMenuFilter;
class DashboardMenuGrid;
class DashboardMenuModel;
class QAction;
class QLabel;
class QLineEdit;
class QStackedWidget;

// The searchable grid of menu sections shared by the home, profile and more
// tabs. Keys typed over the grid go to the search field; Down or Enter in
// the field moves on to the first entry. It filters by the parent's searchText: the parent stores every text
// it gets through onSearchChanged and hands it back through setState().
// The tiles are rows of one model behind a filter, so a new state or query
// updates them in place.
class DashboardMenuView : public QWidget
{
    Q_OBJECT
public:
    using SearchChanged = std::function<void(const QString &)>;

    DashboardMenuView(QList<DashboardMenuSection> sections, QString searchHint, SearchChanged onSearchChanged,
                      QString searchText, QString noMatchText, QWidget *header = nullptr,
                      QWidget *parent = nullptr);

    // The parent's new state. The field follows a changed searchText unless it
    // already shows it, so the user's own typing is left alone.
    void setState(QList<DashboardMenuSection> sections, const QString &searchText);

    QLineEdit *searchField() const { return m_searchCtrl; }
    QAction *clearAction() const { return m_clearAction; }
    QLabel *noMatchLabel() const { return m_noMatch; }
    DashboardMenuGrid *grid() const { return m_grid; }
    DashboardMenuModel *model() const { return m_model; }
    DashboardMenuFilter *filterModel() const { return m_filter; }

    // The items on screen, in order.
    QList<DashboardMenuItem> shownItems() const;
    // The titles of the items on screen, in order.
    QStringList shownTitles() const;
    // The section titles on screen, in order.
    QStringList shownSectionTitles() const;
    // The grid's index of the tile on screen with title; invalid when none.
    QModelIndex tileIndex(const QString &title) const;
    // The item behind one of the grid's indexes.
    const DashboardMenuItem *itemAt(const QModelIndex &gridIndex) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _onChanged(const QString &text);
    void _clear();
    void applyQuery();
    void tap(const QModelIndex &gridIndex);

    SearchChanged m_onSearchChanged;
    QString m_searchText;
    QLineEdit *m_searchCtrl;
    QAction *m_clearAction;
    QStackedWidget *m_content;
    DashboardMenuModel *m_model;
    DashboardMenuFilter *m_filter;
    DashboardMenuGrid *m_grid;
    QLabel *m_noMatch;
};
