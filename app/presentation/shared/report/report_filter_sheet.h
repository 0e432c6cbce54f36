#pragma once

#include <QPointer>
#include <QString>

#include <functional>

class QHBoxLayout;
class QVBoxLayout;
class QWidget;

// The body of a report's filter sheet: a column with the sheet's margins that
// the report fills; finish() leaves room below and chains Tab in layout order.
class ReportFilterSheet
{
public:
    explicit ReportFilterSheet(const QString &name);

    QWidget *body() const { return m_body; }
    QVBoxLayout *column() const { return m_column; }
    QWidget *finish();

private:
    QWidget *m_body;
    QVBoxLayout *m_column;
};

// The From and To dates of a report's filters, and where each change goes.
struct ReportDateRange
{
    QString from;
    QString to;
    std::function<void(const QString &)> setFrom;
    std::function<void(const QString &)> setTo;
    QString fromName;
    QString toName;
    bool editable = true;
};

// The two dates side by side, named fromName and toName.
QHBoxLayout *reportDateRow(const ReportDateRange &range);

// The dates of controller, written back while it lives.
template <class Controller>
ReportDateRange reportDateRange(Controller *controller, const QString &fromName, const QString &toName)
{
    const QPointer<Controller> c(controller);
    ReportDateRange range;
    range.from = c->fromDate();
    range.to = c->toDate();
    range.setFrom = [c](const QString &date) {
        if (c)
            c->setFromDate(date);
    };
    range.setTo = [c](const QString &date) {
        if (c)
            c->setToDate(date);
    };
    range.fromName = fromName;
    range.toName = toName;
    return range;
}
