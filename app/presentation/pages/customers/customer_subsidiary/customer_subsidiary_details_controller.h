#pragma once

#include "core/navigation/page_controller.h"
#include "data/model/debtors_and_creditors/debtors_models.h"

#include <QCoro/QCoroTask>
#include <QList>

class ServerListModel;

// The accounts of one subsidiary of ledger 32 with their balances per
// currency, in the kit's list model (a newer load drops an older answer).
class CustomerSubsidiaryDetailsController : public PageController
{
    Q_OBJECT
public:
    explicit CustomerSubsidiaryDetailsController(qint64 subsidiaryId, QObject *parent = nullptr);

    void onInit() override;

    qint64 subsidiaryId() const { return m_subsidiaryId; }
    ServerListModel *list() const { return m_list; }
    const QList<LookupItem> &currencies() const { return m_currencies; }

    // Currencies, then the accounts.
    QCoro::Task<void> bootstrap();
    QCoro::Task<void> load();

    static double currencyBalance(const QVariantMap &row, qint64 currencyId);

private:
    qint64 m_subsidiaryId;
    ServerListModel *m_list;
    QList<LookupItem> m_currencies;
};
