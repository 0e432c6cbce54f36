#pragma once

#include "presentation/pages/remittances/common/remitt_list_body.h"
#include "presentation/pages/remittances/common/remitt_list_controller.h"

// The remittances of one side, sent or received, that wait for a rate batch.
class RemittAwaitingRatesController : public RemittListController
{
    Q_OBJECT
public:
    using RemittListController::RemittListController;

    bool usesDateRange() const override { return false; }
    bool usesTextFilters() const override { return false; }
    QVariantMap buildPayload() const override;

    // The apply sheet over the rows listed now.
    QCoro::Task<void> applyRates();

protected:
    virtual bool receivedSide() const = 0;
};

// The rate batches of one side.
class RemittRateBatchesController : public RemittListController
{
    Q_OBJECT
public:
    explicit RemittRateBatchesController(QObject *parent = nullptr);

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

    // A yes/no question, then DELETE of the batch.
    QCoro::Task<void> deleteBatch(qint64 id);

protected:
    virtual bool receivedSide() const = 0;
    virtual QString batchPath(qint64 id) const = 0;
    QCoro::Task<void> runAction(QString actionId, qint64 id) override;

private:
    TextController *m_listNo;
    TextController *m_remitNo;
    bool m_needRebuyOnly = false;
};

// The page of a waiting list: the apply-rates action in the bar.
RemittListBodyParams remittAwaitingRatesParams(RemittAwaitingRatesController *controller, QString title,
                                               QString createCaption);
// The page of a batch list: list number, remittance number and "needs rebuy" among the filters.
RemittListBodyParams remittRateBatchesParams(RemittRateBatchesController *controller, QString title);
