#pragma once

#include <QSortFilterProxyModel>

// The menu search: tiles whose title holds the query (trimmed, any case);
// a section stays while one of its tiles does.
class DashboardMenuFilter : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit DashboardMenuFilter(QObject *parent = nullptr);

    void setQuery(const QString &searchText);
    QString query() const { return m_query; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString m_query;
};
