#pragma once

#include "presentation/shared/register/register_controller.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

// Where one cheque register of this area reads, searches and exports.
struct CcRegisterKind
{
    QString balancesPath;   // GET of the per-currency totals
    QString searchPath;     // POST of the filter, answered with the rows
    QString exportPath;     // POST of the filter with the query "format"
    QString exportPrefix;   // the saved file's name before "_<ms>"
    QString logName;        // names a failed start in the debug log
};

// A cheque's status history as one opening of the history sheet saw it.
struct CcHistoryAnswer
{
    QList<QVariantMap> entries;
    QString error;
};

// Sends one change of a cheque (or book) on the owner's write path and says
// how it went in a snack bar; true when the server took it.
QCoro::Task<bool> ccPatchAndReport(RegisterController *owner, QString path, QVariantMap body);

// What the cheque registers add to the register base: start-up lookups, the
// date range of the month, the due-date filter, status changes that search
// again on success, and a cheque's history.
class CcChequeRegisterController : public RegisterController
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    CcChequeRegisterController(CcRegisterKind kind, std::optional<qint64> accountId, QObject *parent = nullptr);
    ~CcChequeRegisterController() override;

    const CcRegisterKind &kind() const { return m_kind; }
    // The account the route opened the register with; none or below 1: all.
    std::optional<qint64> accountId() const { return m_accountId; }

    // The clock of "today" (the month's range, "Due today").
    void setClock(Clock clock) { m_clock = std::move(clock); }
    QString today() const;

    bool busy() const { return searching(); }
    QString errorText() const { return error(); }
    // The rows of the last search, with its loading and error states.
    ServerListModel *rowsModel() const { return list(); }
    const QList<QVariantMap> &balances() const { return totals(); }

    QString passDateBefore() const { return m_passDateBefore; }
    void setPassDateBefore(const QString &apiDate);

    void onInit() override;
    QCoro::Task<void> bootstrap();
    // The filter as the search and the exports send it.
    virtual QVariantMap buildPayload() const = 0;
    // Every filter back to none: no dates at all, no account.
    void clearFilters();
    // Due on or before today, and the register's own "pending" choice.
    void setDueToday();

    // Format 0: a spreadsheet, 1: a PDF; the filter as it stands now.
    QCoro::Task<void> exportFile(int format) { return exportList(format); }
    QCoro::Task<void> exportExcel() { return exportList(0); }
    QCoro::Task<void> exportPdf() { return exportList(1); }

    // One change of a cheque: success is said and the register searched
    // again; a failure says the server's message and leaves the list.
    QCoro::Task<bool> patchAction(QString path, QVariantMap body);
    QCoro::Task<CcHistoryAnswer> loadHistory(QString path);

    // Opens a voucher page (new when arguments are empty); the register
    // searches again when that page closes.
    void openVoucherRoute(const QString &route, const QVariantMap &arguments);

protected:
    QString searchPath() const override { return m_kind.searchPath; }
    QVariantMap searchBody() const override { return buildPayload(); }
    QString exportPath() const override { return m_kind.exportPath; }
    QString exportPrefix() const override { return m_kind.exportPrefix; }
    QString totalsPath() const override { return m_kind.balancesPath; }

    // The register's lookups, started together and awaited.
    virtual QCoro::Task<void> loadLookups() = 0;
    // The route's account as the register's account filter.
    virtual void applyAccount(qint64 accountId) = 0;
    virtual void clearOwnFilters() = 0;
    virtual void applyDueToday() = 0;

private:
    CcRegisterKind m_kind;
    std::optional<qint64> m_accountId;
    Clock m_clock;
    QString m_passDateBefore;
};
