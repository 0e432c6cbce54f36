#pragma once

#include "core/async/latest_answer.h"
#include "core/navigation/page_controller.h"
#include "presentation/widgets/list/server_list_model.h"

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

// The life of a cheque register: start-up lookups, the date range of the
// month, a search that loads the totals and then the rows (a newer search
// drops the answers of an older one), exports of the filter, status changes
// that search again on success, and a cheque's history.
// Sends one change of a cheque (or book) and says how it went in a snack bar;
// true when the server took it.
QCoro::Task<bool> ccPatchAndReport(QString path, QVariantMap body);

class CcChequeRegisterController : public PageController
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

    bool loading() const { return m_loading; }
    bool busy() const { return m_busy; }
    QString errorText() const { return m_errorText; }
    // The rows of the last search, with its loading and error states.
    ServerListModel *rowsModel() const { return m_rows; }
    const QList<QVariantMap> &rows() const { return m_rows->rows(); }
    const QList<QVariantMap> &balances() const { return m_balances; }

    QString fromDate() const { return m_fromDate; }
    QString toDate() const { return m_toDate; }
    QString passDateBefore() const { return m_passDateBefore; }
    void setFromDate(const QString &apiDate);
    void setToDate(const QString &apiDate);
    void setPassDateBefore(const QString &apiDate);

    void onInit() override;
    QCoro::Task<void> bootstrap();
    // Totals first, then the rows of the current filter.
    QCoro::Task<void> search();
    // The filter as the search and the exports send it.
    virtual QVariantMap buildPayload() const = 0;
    // Every filter back to none: no dates at all, no account.
    void clearFilters();
    // Due on or before today, and the register's own "pending" choice.
    void setDueToday();

    // Format 0: a spreadsheet, 1: a PDF; the filter as it stands now.
    QCoro::Task<void> exportFile(int format);
    QCoro::Task<void> exportExcel() { return exportFile(0); }
    QCoro::Task<void> exportPdf() { return exportFile(1); }

    // One change of a cheque: success is said and the register searched
    // again; a failure says the server's message and leaves the list.
    QCoro::Task<bool> patchAction(QString path, QVariantMap body);
    QCoro::Task<CcHistoryAnswer> loadHistory(QString path);

    // Opens a voucher page (new when arguments are empty); the register
    // searches again when that page closes.
    void openVoucherRoute(const QString &route, const QVariantMap &arguments);

protected:
    // The register's lookups, started together and awaited.
    virtual QCoro::Task<void> _loadLookups() = 0;
    // The route's account as the register's account filter.
    virtual void _applyAccount(qint64 accountId) = 0;
    virtual void _clearOwnFilters() = 0;
    virtual void _applyDueToday() = 0;

    void _notify() { emit changed(); }
    template<typename T>
    void _change(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        emit changed();
    }

private:
    QCoro::Task<ListAnswer> _fetch(LatestAnswer::Ticket ticket);

    CcRegisterKind m_kind;
    std::optional<qint64> m_accountId;
    Clock m_clock;
    bool m_loading = true;
    bool m_busy = false;
    QString m_errorText;
    ServerListModel *m_rows;
    QList<QVariantMap> m_balances;
    QString m_fromDate;
    QString m_toDate;
    QString m_passDateBefore;
    LatestAnswer m_searches;
};
