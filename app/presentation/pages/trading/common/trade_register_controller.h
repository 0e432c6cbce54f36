#pragma once

#include "core/async/latest_answer.h"
#include "core/navigation/page_controller.h"
#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/widgets/list/server_list_model.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

// What the trade registers share: a date range, account and user filters, one
// search whose rows sit in the kit's list model, and the server's exports of
// the same filter. A search overtaken by a newer one is dropped; searching
// ends with the latest.
class TradeRegisterController : public PageController
{
    Q_OBJECT
public:
    // Today's local date; replaceable in tests.
    using Clock = std::function<QDate()>;
    static void setClock(Clock clock);
    static QDate today();

    explicit TradeRegisterController(QObject *parent = nullptr);

    bool loading() const { return m_loading; }
    bool searching() const { return m_searching; }
    bool exporting() const { return m_exporting; }
    QString error() const { return m_error; }

    ServerListModel *list() const { return m_list; }
    const QList<QVariantMap> &rows() const { return m_list->rows(); }

    const QList<DebtorsLookupItem> &accounts() const { return m_accounts; }
    const QList<DebtorsLookupItem> &users() const { return m_users; }

    QString fromDate() const { return m_fromDate; }
    QString toDate() const { return m_toDate; }
    void setFromDate(const QString &date);
    void setToDate(const QString &date);
    std::optional<qint64> aid() const { return m_aid; }
    std::optional<qint64> userId() const { return m_userId; }
    void setAid(std::optional<qint64> aid);
    void setUserId(std::optional<qint64> userId);

    // Runs one search; completes when its answer was applied or dropped.
    QCoro::Task<void> search();
    // 0 spreadsheet, 1 PDF: the current filter, searched or not, posted to
    // the export path; the file goes to the share sheet. A second export
    // while one runs does nothing.
    QCoro::Task<void> exportList(int format);
    QCoro::Task<void> reloadAccounts();

    // The first 16 (or n) characters of a server date-time, "T" made a blank.
    static QString shortDateTime(const QVariant &value, int length = 16);
    // A number, or a numeric text with "," separators; 0 when unreadable.
    static double numberOf(const QVariant &value);

protected:
    virtual QString searchPath() const = 0;
    virtual QVariantMap searchBody() const = 0;
    virtual QString exportPath() const = 0;
    virtual QString exportPrefix() const = 0;
    // A search's answer was taken: rows() hold it, or error() says why not.
    virtual void onAnswered(bool failed) { Q_UNUSED(failed); }

    void setLoading(bool loading);
    void setError(const QString &error);
    void setDates(const QDate &from, const QDate &to);

    QList<DebtorsLookupItem> m_accounts;
    QList<DebtorsLookupItem> m_users;
    std::optional<qint64> m_aid;
    std::optional<qint64> m_userId;
    QString m_fromDate;
    QString m_toDate;

private:
    QCoro::Task<ListAnswer> _find() const;

    ServerListModel *m_list;
    LatestAnswer m_search;
    bool m_loading = true;
    bool m_searching = false;
    bool m_exporting = false;
    QString m_error;
};
