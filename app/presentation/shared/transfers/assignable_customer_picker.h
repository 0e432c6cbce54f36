#pragma once

#include "presentation/widgets/list/record_card.h"
#include "presentation/widgets/list/server_list_model.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

// The customers a bank transfer request's payment can be assigned to, in one
// currency (0: any) over a range ("today", "week", "all"). Lives as long as
// its sheet; a newer search drops the answer of an older one.
class AssignableCustomerPicker : public QObject
{
    Q_OBJECT
public:
    explicit AssignableCustomerPicker(std::optional<qint64> cry, QObject *parent = nullptr);

    static QStringList ranges() { return {QStringLiteral("today"), QStringLiteral("week"), QStringLiteral("all")}; }
    QString range() const { return m_range; }
    // Another range searches again.
    void setRange(const QString &range);
    ServerListModel *model() const { return m_list; }
    QVariantMap query() const;
    QCoro::Task<void> search();

    // A row: the account's name over its balance, allocated and difference.
    static RecordCard rowOf(const QVariantMap &row);

signals:
    void changed();

private:
    qint64 m_cry;
    QString m_range = QStringLiteral("today");
    ServerListModel *m_list;
};
