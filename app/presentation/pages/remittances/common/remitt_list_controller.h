#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/shared/register/register_controller.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

class TextController;
class WritePath;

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

// What the seven remittance registers share on top of the register base: the
// agent and text filters, the create route and the row actions. Each register
// answers the properties below.
class RemittListController : public RegisterController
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

    const QList<LookupItem> &agents() const { return m_agents; }
    std::optional<qint64> agentAid() const { return m_agentAid; }
    // The agent filter of the search whose rows are listed now.
    std::optional<qint64> searchedAgentAid() const { return m_searchedAgentAid; }
    // True while a row action runs; further presses are ignored meanwhile.
    bool acting() const { return m_acting; }

    void setAgentAid(std::optional<qint64> aid);

    TextController *remitterController() const { return m_remitter; }
    TextController *beneficiaryController() const { return m_beneficiary; }
    TextController *referenceController() const { return m_reference; }
    TextController *docNoController() const { return m_docNo; }

    QCoro::Task<void> bootstrap();
    QString filterSummary() const;
    QCoro::Task<void> openCreate();
    virtual QCoro::Task<void> openRow(QVariantMap row);
    QCoro::Task<void> exportExcel() { return exportList(0); }
    QCoro::Task<void> exportPdf() { return exportList(1); }
    // Runs a card button: dimmed or hidden ones, and presses while another
    // action runs, do nothing.
    QCoro::Task<void> runRowAction(QString actionId, QVariantMap row);

    // POSTs body to path; success shows successMsg ("Remittance saved" when
    // empty) and searches again, failure the server's message.
    QCoro::Task<void> postAction(QString path, QVariantMap body = {}, QString successMsg = {});
    // The same post; true when the server took it. A row's post goes on the
    // register's write path; a sheet's on the sheet's own (writes), where a
    // post left without an answer is looked up by lookUp.
    QCoro::Task<bool> sendAction(QString path, QVariantMap body, QString successMsg = {}, WritePath *writes = nullptr,
                                 PostInDoubt::LookUp lookUp = {});
    // Asks, then deletes a remittance's payment and searches again; true once deleted.
    QCoro::Task<bool> deletePayment(QString undoPath);

    // The record id of a row: "id", else "number", the first that is not null.
    virtual std::optional<qint64> rowId(const QVariantMap &row) const;
    // "id", "number" or "voucherNo", the first that is not null.
    static std::optional<qint64> voucherIdOf(const QVariantMap &row);
    // A whole number typed in a filter field; none when the text is not one.
    static std::optional<qint64> wholeNumber(const QString &text);

protected:
    QString searchPath() const override { return searchEndpoint(); }
    QVariantMap searchBody() const override { return buildPayload(); }
    QString exportPath() const override { return exportEndpoint().value_or(QString()); }
    QString exportPrefix() const override { return exportFilePrefix(); }
    void onSearching() override;
    void onAnswered(bool failed) override;

    // The row action of the register, with the row's record id.
    virtual QCoro::Task<void> runAction(QString actionId, qint64 id);
    // brid, the dates and the agent, each only when set.
    QVariantMap rangePayload() const;
    // The range, currentPeriod and the text filters.
    QVariantMap commonPayload() const;
    // A yes/no question, then postAction with {}.
    QCoro::Task<void> statusChange(QString path, QString confirmMessage, QString successMsg);
    virtual void readRouteArguments() {}

    bool m_acting = false;
    QList<LookupItem> m_agents;
    std::optional<qint64> m_agentAid;
    std::optional<qint64> m_searchedAgentAid;
    // The agent of the search on its way.
    std::optional<qint64> m_searchingAgentAid;
    TextController *m_remitter;
    TextController *m_beneficiary;
    TextController *m_reference;
    TextController *m_docNo;
};
