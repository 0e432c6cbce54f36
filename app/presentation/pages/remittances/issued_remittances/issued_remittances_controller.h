#pragma once

#include "presentation/pages/remittances/common/remitt_list_controller.h"

// The rate batches of sent remittances.
class IssuedRemittancesController : public RemittListController
{
    Q_OBJECT
public:
    explicit IssuedRemittancesController(QObject *parent = nullptr);

    QString permissionKey() const override { return QStringLiteral("issuedListRemittances"); }
    QString searchEndpoint() const override { return QStringLiteral("/remitt-rates/search"); }
    bool usesTextFilters() const override { return false; }
    QVariantMap buildPayload() const override;
    QList<RemittRowAction> rowActions(const QVariantMap &row) const override;
    // A batch is known by its "id" alone.
    std::optional<qint64> rowId(const QVariantMap &row) const override;
    QCoro::Task<void> openRow(QVariantMap row) override;

    TextController *listNoController() const { return m_listNo; }
    TextController *remitNoController() const { return m_remitNo; }
    bool needRebuyOnly() const { return m_needRebuyOnly; }
    void setNeedRebuyOnly(bool on);

    QCoro::Task<void> deleteBatch(qint64 id);

protected:
    QCoro::Task<void> _runAction(QString actionId, qint64 id) override;

private:
    TextController *m_listNo;
    TextController *m_remitNo;
    bool m_needRebuyOnly = false;
};
