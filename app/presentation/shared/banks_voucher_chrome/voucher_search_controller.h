#pragma once

#include "core/async/latest_answer.h"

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
    bool loading() const { return m_loading; }
    const QList<QVariantMap> &rows() const { return m_rows; }
    QString error() const { return m_error; }

    // Changing a date or the switch only stores it; searching is asked for.
    void setFromDate(const QString &apiDate);
    void setToDate(const QString &apiDate);
    void setCurrentPeriodOnly(bool on);

    QVariantMap query() const;
    QCoro::Task<void> search();

signals:
    void changed();

private:
    int m_regType;
    TextController *m_number;
    QString m_fromDate;
    QString m_toDate;
    bool m_currentPeriodOnly = true;
    bool m_loading = false;
    QList<QVariantMap> m_rows;
    QString m_error;
    LatestAnswer m_search;
};
