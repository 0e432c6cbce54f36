#pragma once

#include "presentation/widgets/list/server_list_model.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QList>
#include <QObject>
#include <QVariantMap>

class TextController;

// Finds vouchers of one type by number, by date range or by both. Lives as
// long as its sheet.
class VoucherSearchController : public QObject
{
    Q_OBJECT
public:
    // today: the local date the range starts from (the first of its month to it).
    VoucherSearchController(int regType, QDate today = QDate::currentDate(), QObject *parent = nullptr);

    TextController *number() const { return m_number; }
    QString fromDate() const { return m_fromDate; }
    QString toDate() const { return m_toDate; }
    bool currentPeriodOnly() const { return m_currentPeriodOnly; }
    // The found vouchers; the sheet's list shows it.
    ServerListModel *model() const { return m_list; }
    bool loading() const { return m_list->loading(); }
    const QList<QVariantMap> &rows() const { return m_list->rows(); }
    QString error() const { return m_list->error(); }

    // Changing a date or the switch only stores it; searching is asked for.
    void setFromDate(const QString &apiDate);
    void setToDate(const QString &apiDate);
    void setCurrentPeriodOnly(bool on);

    QVariantMap query() const;
    // A later search wins over one still running.
    QCoro::Task<void> search();

signals:
    void changed();

private:
    QCoro::Task<ListAnswer> _find() const;

    int m_regType;
    TextController *m_number;
    QString m_fromDate;
    QString m_toDate;
    bool m_currentPeriodOnly = true;
    ServerListModel *m_list;
};
