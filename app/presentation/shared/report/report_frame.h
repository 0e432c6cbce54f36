#pragma once

#include "presentation/shared/fields/filter_toolbar.h"
#include "presentation/shared/report/report_totals.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class PageActionBar;
class ActionChip;
class QLabel;
class QStackedWidget;
class QVBoxLayout;
class RecordListArea;
class SystemLoadingBody;

// The body of a report page: the filter toolbar, the action toolbar with the
// count and the actions, and the report (the loading body while the lookups
// load). Reports search with a GET and print tables of their own, so they do
// not sit on the registers' frame, whose search and exports post; both frames
// show their list by one rule (showListState).
class ReportFrame : public QWidget
{
    Q_OBJECT
public:
    struct Parts
    {
        // None: the report has no filter toolbar (its filters are in above).
        FilterToolbar::SheetBody filters;
        std::function<void()> onShow;
        QWidget *content = nullptr;
        QList<QWidget *> chips;
        // Between the filter toolbar and the action bar: a report's own bar
        // (levels, a target currency, a search box).
        QList<QWidget *> above;
    };

    explicit ReportFrame(Parts parts, QWidget *parent = nullptr);

    FilterToolbar *toolbar() const { return m_toolbar; }
    PageActionBar *actionBar() const { return m_actionBar; }
    QLabel *countLabel() const { return m_count; }
    // The action bar's chip of that object name; none when it has none.
    ActionChip *chip(const QString &objectName) const;
    bool showsStartLoading() const;

    // "Count: n" in the action bar.
    void render(bool loading, bool searching, const QString &summary, int count);
    // A count of the report's own wording ("12 records").
    void render(bool loading, bool searching, const QString &summary, const QString &countText);
    // The totals strip above the report; none hides it. Rebuilt only when
    // the figures change.
    void setTotals(const QList<ReportTotalItem> &items);
    QWidget *totals() const { return m_totals; }

    // The list's state: the activity indicator only while a search runs and
    // nothing is shown, the failure only while nothing is shown, the rows,
    // else the empty text.
    static void showListState(RecordListArea *area, const QString &error, bool searching, bool hasRows);

private:
    FilterToolbar *m_toolbar = nullptr;
    QStackedWidget *m_stack;
    SystemLoadingBody *m_loading;
    QWidget *m_content;
    PageActionBar *m_actionBar;
    QLabel *m_count;
    QList<QWidget *> m_chips;
    QVBoxLayout *m_column;
    QWidget *m_totals = nullptr;
    QStringList m_totalsShown;
};
