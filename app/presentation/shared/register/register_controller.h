#pragma once

#include "core/async/latest_answer.h"
#include "core/navigation/page_controller.h"
#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/shared/write/write_path.h"
#include "presentation/widgets/list/server_list_model.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

// What every register shares: a date range (with its presets), account and
// user filters, one search whose rows sit in the kit's list model (a search
// overtaken by a newer one is dropped; searching ends with the latest), the
// per-currency totals some registers load before their rows, the server's
// exports of the same filter (one at a time), and opening a row's voucher,
// by route or by voucher type, with a search again when it closes.
class RegisterController : public PageController
{
    Q_OBJECT
public:
    // Today's local date; replaceable in tests.
    using Clock = std::function<QDate()>;
    static void setClock(Clock clock);
    static QDate today();

    // The ranges a filter sheet offers, each ending today.
    enum class DatePreset { today, yesterday, lastSevenDays, weekFromSaturday, month, lastThirtyDays };

    explicit RegisterController(QObject *parent = nullptr);

    bool loading() const { return m_loading; }
    bool searching() const { return m_searching; }
    bool exporting() const { return m_exporting; }
    QString error() const { return m_error; }

    ServerListModel *list() const { return m_list; }
    const QList<QVariantMap> &rows() const { return m_list->rows(); }
    // The totals of the last search, for registers with a totals path.
    const QList<QVariantMap> &totals() const { return m_totals; }

    const QList<LookupItem> &accounts() const { return m_accounts; }
    const QList<LookupItem> &users() const { return m_users; }

    QString fromDate() const { return m_fromDate; }
    QString toDate() const { return m_toDate; }
    void setFromDate(const QString &date);
    void setToDate(const QString &date);
    void applyDatePreset(DatePreset preset);
    std::optional<qint64> aid() const { return m_aid; }
    std::optional<qint64> userId() const { return m_userId; }
    void setAid(std::optional<qint64> aid);
    void setUserId(std::optional<qint64> userId);

    // Runs one search; completes when its answer was applied or dropped.
    QCoro::Task<void> search();
    // The register's writes (a row's action, a delete): one at a time, with
    // the doubt step; made on first use.
    WritePath *writes();
    // A row's write on writes(), its failure shown: the answer, or none. Its
    // look-up, should the answer be lost, is the search again.
    QCoro::Task<std::optional<QVariant>> runRowWrite(WritePath::Send send, QString fallback);
    // 0 spreadsheet, 1 PDF: the current filter, searched or not, posted to
    // the export path; the file goes to the share sheet. A second export
    // while one runs does nothing; a register without an export path has none.
    QCoro::Task<void> exportList(int format);
    QCoro::Task<void> reloadAccounts();

    // Opens a route on top of the register and searches again when it leaves
    // the stack; false when the route did not open.
    QCoro::Task<bool> openVoucher(QString route, QVariantMap arguments);
    // The voucher of a type code (the voucher-type table) with {"number": id};
    // false for an unknown type, an id below 1 or a route that did not open.
    QCoro::Task<bool> openVoucherType(int typeCode, qint64 id);

    // The first 16 (or n) characters of a server date-time, "T" made a blank,
    // its date in the user's calendar.
    static QString shortDateTime(const QVariant &value, int length = 16);
    // A number, or a numeric text with "," separators; 0 when unreadable.
    static double numberOf(const QVariant &value);

signals:
    // A voucher opened from the register left the stack.
    void voucherClosed();

protected:
    virtual QString searchPath() const = 0;
    virtual QVariantMap searchBody() const = 0;
    // Empty: the register has no exports.
    virtual QString exportPath() const { return {}; }
    virtual QString exportPrefix() const { return {}; }
    // Empty: no totals; else GET before each search's rows.
    virtual QString totalsPath() const { return {}; }
    // A search starts (the body is read right after).
    virtual void onSearching() {}
    // A search's answer was taken: rows() hold it, or error() says why not.
    virtual void onAnswered(bool failed) { Q_UNUSED(failed); }

    void setLoading(bool loading);
    void setError(const QString &error);
    void setDates(const QDate &from, const QDate &to);
    // Sets a field and says so, when it changed.
    template<typename T>
    void change(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        emit changed();
    }

    QList<LookupItem> m_accounts;
    QList<LookupItem> m_users;
    std::optional<qint64> m_aid;
    std::optional<qint64> m_userId;
    QString m_fromDate;
    QString m_toDate;

private:
    QCoro::Task<ListAnswer> fetch(LatestAnswer::Ticket ticket, QString path, QVariantMap body);

    ServerListModel *m_list;
    WritePath *m_writes = nullptr;
    LatestAnswer m_search;
    QList<QVariantMap> m_totals;
    bool m_loading = true;
    bool m_searching = false;
    bool m_exporting = false;
    QString m_error;
};
