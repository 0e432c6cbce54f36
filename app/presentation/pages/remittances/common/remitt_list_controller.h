#pragma once

#include "core/navigation/page_controller.h"
#include "data/model/debtors_and_creditors/debtors_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

class ServerListModel;
class TextController;

// A button under a register's card: what it says and the permission that
// hides or dims it (none: always offered).
struct RemittRowAction
{
    QString id;
    QString text;
    QString resource;
    QString action;
    bool danger = false;
};

// What the seven remittance registers share: the filter, the search (the
// server pages nothing, so the rows sit in one list model), exports and the
// row actions. Each register answers the properties below.
class RemittListController : public PageController
{
    Q_OBJECT
public:
    explicit RemittListController(QObject *parent = nullptr);

    void onInit() override;
    void onClose() override;

    virtual QString permissionKey() const = 0;
    virtual QString searchEndpoint() const = 0;
    // The voucher route for a new record and for opening a row; none: no create control.
    virtual std::optional<QString> createRoute() const { return std::nullopt; }
    virtual std::optional<QString> exportEndpoint() const { return std::nullopt; }
    virtual QString exportFilePrefix() const { return {}; }
    virtual bool usesDateRange() const { return true; }
    // Whether the document no., remitter, beneficiary and reference act on the search.
    virtual bool usesTextFilters() const { return true; }
    virtual QVariantMap buildPayload() const;
    // The buttons of a row's card; none for a row without an id.
    virtual QList<RemittRowAction> rowActions(const QVariantMap &row) const;

    bool loading() const { return m_loading; }
    bool searching() const;
    QString error() const;
    const QList<QVariantMap> &rows() const;
    ServerListModel *list() const { return m_list; }
    const QList<DebtorsLookupItem> &agents() const { return m_agents; }
    QString fromDate() const { return m_fromDate; }
    QString toDate() const { return m_toDate; }
    std::optional<qint64> agentAid() const { return m_agentAid; }
    // The agent filter of the search whose rows are listed now.
    std::optional<qint64> searchedAgentAid() const { return m_searchedAgentAid; }
    // True while a row action runs; further presses are ignored meanwhile.
    bool acting() const { return m_acting; }

    void setFromDate(const QString &date);
    void setToDate(const QString &date);
    void setAgentAid(std::optional<qint64> aid);

    TextController *remitterController() const { return m_remitter; }
    TextController *beneficiaryController() const { return m_beneficiary; }
    TextController *referenceController() const { return m_reference; }
    TextController *docNoController() const { return m_docNo; }

    QCoro::Task<void> bootstrap();
    // Completes when the latest search's answer is in the list.
    QCoro::Task<void> search();
    QString filterSummary() const;
    QCoro::Task<void> openCreate();
    virtual QCoro::Task<void> openRow(QVariantMap row);
    QCoro::Task<void> exportList(int format);
    QCoro::Task<void> exportExcel() { return exportList(0); }
    QCoro::Task<void> exportPdf() { return exportList(1); }
    // Runs a card button: dimmed or hidden ones, and presses while another
    // action runs, do nothing.
    QCoro::Task<void> runRowAction(QString actionId, QVariantMap row);

    // POSTs body to path; success shows successMsg ("Remittance saved" when
    // empty) and searches again, failure the server's message.
    QCoro::Task<void> postAction(QString path, QVariantMap body = {}, QString successMsg = {});
    // Asks, then deletes a remittance's payment and searches again; true once deleted.
    QCoro::Task<bool> deletePayment(QString undoPath);

    // The record id of a row: "id", else "number", the first that is not null.
    virtual std::optional<qint64> rowId(const QVariantMap &row) const;
    // "id", "number" or "voucherNo", the first that is not null.
    static std::optional<qint64> voucherIdOf(const QVariantMap &row);
    // A whole number typed in a filter field; none when the text is not one.
    static std::optional<qint64> wholeNumber(const QString &text);

signals:
    // A voucher route closed (tests wait on it).
    void voucherClosed();

protected:
    // The row action of the register, with the row's record id.
    virtual QCoro::Task<void> _runAction(QString actionId, qint64 id);
    // brid, the dates and the agent, each only when set.
    QVariantMap _rangePayload() const;
    // The range, currentPeriod and the text filters.
    QVariantMap _commonPayload() const;
    // A yes/no question, then postAction with {}.
    QCoro::Task<void> _statusChange(QString path, QString confirmMessage, QString successMsg);
    // Opens a route and searches again when it closes.
    QCoro::Task<void> _openAndSearch(QString route, QVariantMap arguments);
    virtual void _readRouteArguments() {}

    bool m_loading = true;
    bool m_acting = false;
    QList<DebtorsLookupItem> m_agents;
    QString m_fromDate;
    QString m_toDate;
    std::optional<qint64> m_agentAid;
    std::optional<qint64> m_searchedAgentAid;
    quint64 m_searchSerial = 0;
    TextController *m_remitter;
    TextController *m_beneficiary;
    TextController *m_reference;
    TextController *m_docNo;
    ServerListModel *m_list;
};
