#pragma once

#include "core/async/latest_answer.h"
#include "core/navigation/page_controller.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

class AppLocalizations;
class ServerListModel;

// The list a pending row comes from.
enum class PendingKind { saleBuy, transfer };
// The due-date filter, in the order the page offers it.
enum class PendingBucket { all, today, tomorrow, week };

// The branch's vouchers the server holds as pending, trades and account
// transfers, narrowed by due date; one selected row to open in its voucher
// form or to apply (posted, its pending flag cleared).
class PendingVouchersController : public PageController
{
    Q_OBJECT
public:
    explicit PendingVouchersController(QObject *parent = nullptr);

    void onInit() override;
    // Both lists in one request; the answer of a later load wins.
    QCoro::Task<void> load();

    bool loading() const { return m_loading; }
    QString error() const { return m_error; }
    const QList<QVariantMap> &saleBuys() const { return m_saleBuys; }
    const QList<QVariantMap> &transfers() const { return m_transfers; }
    PendingBucket bucket() const { return m_bucket; }
    bool overdueOnly() const { return m_overdueOnly; }
    int tabIndex() const { return m_tabIndex; }
    std::optional<PendingKind> selectedKind() const { return m_selectedKind; }
    std::optional<qint64> selectedId() const { return m_selectedId; }

    // The filtered rows of each tab, kept as lists for the page.
    ServerListModel *saleBuyList() const { return m_saleBuyList; }
    ServerListModel *transferList() const { return m_transferList; }

    QList<QVariantMap> filteredSaleBuys() const { return filtered(m_saleBuys); }
    QList<QVariantMap> filteredTransfers() const { return filtered(m_transfers); }
    int bucketCount(PendingBucket bucket) const;
    int activeTabCount() const;

    // Each clears the selection.
    void setBucket(PendingBucket bucket);
    void setOverdueOnly(bool on);
    void setTabIndex(int index);

    void select(PendingKind kind, qint64 id);
    bool isSelected(PendingKind kind, qint64 id) const;
    void clearSelection();
    std::optional<QVariantMap> selectedRow() const;
    static bool canViewDocument();

    QCoro::Task<void> applySelected(const AppLocalizations &t);
    QCoro::Task<void> openSelected(const AppLocalizations &t);

    // The calendar day a row is due: "dateTime" as written, a text with a
    // zone on its UTC day; none when empty or unreadable.
    static std::optional<QDate> dueDate(const QVariantMap &row);
    // Whole calendar days from today to the date, so a clock change never
    // moves a day.
    static bool inBucket(std::optional<QDate> date, PendingBucket bucket);
    static bool isOverdue(std::optional<QDate> date);
    static qint64 idOf(const QVariantMap &row);
    // A transfer is type 12; a trade its "regType", 1 without one.
    static int voucherTypeOf(PendingKind kind, const QVariantMap &row);

private:
    QList<QVariantMap> filtered(const QList<QVariantMap> &rows) const;
    // The selection is dropped when its row left the filtered lists.
    void keepSelectionInLists();
    void refreshLists();
    void setSelection(std::optional<PendingKind> kind, std::optional<qint64> id);

    bool m_loading = false;
    QString m_error;
    QList<QVariantMap> m_saleBuys;
    QList<QVariantMap> m_transfers;
    PendingBucket m_bucket = PendingBucket::all;
    bool m_overdueOnly = false;
    int m_tabIndex = 0;
    std::optional<PendingKind> m_selectedKind;
    std::optional<qint64> m_selectedId;
    ServerListModel *m_saleBuyList;
    ServerListModel *m_transferList;
    LatestAnswer m_loads;
};
