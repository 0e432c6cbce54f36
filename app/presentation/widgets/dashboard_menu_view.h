#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

struct DashboardMenuItem
{
    QString title;
    QString icon;
    std::function<void()> onTap;
    bool enabled = true;
    bool destructive = false;
};

struct DashboardMenuSection
{
    QString title;
    QList<DashboardMenuItem> items;
};

// One menu entry as a card: icon square and a two-line title.
class DashboardTile : public QFrame
{
    Q_OBJECT
public:
    explicit DashboardTile(DashboardMenuItem item, QWidget *parent = nullptr);
    const DashboardMenuItem &item() const { return m_item; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    DashboardMenuItem m_item;
};

// The searchable grid of menu sections shared by the home, profile and more
// tabs. It filters by the parent's searchText: the parent stores every text
// it gets through onSearchChanged and hands it back through setState().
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
    // The tiles on screen, in order.
    QList<DashboardTile *> tiles() const;
    // The section titles on screen, in order.
    QStringList shownSectionTitles() const;

    // The sections left by a query: case-insensitive substring on item titles.
    static QList<DashboardMenuSection> filter(const QList<DashboardMenuSection> &sections, const QString &searchText);

private:
    void _onChanged(const QString &text);
    void _clear();
    void rebuild();

    QList<DashboardMenuSection> m_sections;
    SearchChanged m_onSearchChanged;
    QString m_searchText;
    QLineEdit *m_searchCtrl;
    QAction *m_clearAction;
    QStackedWidget *m_content;
    QScrollArea *m_scroll;
    QLabel *m_noMatch;
    QPointer<QWidget> m_list;
};
