#pragma once

#include "core/network/api_result.h"
#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/pages/cash_cheque/common/cc_cheque_register_controller.h"
#include "presentation/pages/cash_cheque/common/cc_sheet_action.h"
#include "presentation/shared/money/figure_label.h"
#include "presentation/widgets/fields/text_controller.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <utility>

class AppLocalizations;

// The register of the cheques the firm wrote from its own cheque books: the
// filter, the per-currency totals, the rows, each cheque's status changes and
// history, and the exports.
class ChecksIssuedController : public CcChequeRegisterController
{
    Q_OBJECT
public:
    using HistoryAnswer = ApiResult<QList<QVariantMap>>;

    explicit ChecksIssuedController(std::optional<qint64> accountId, QObject *parent = nullptr);
    ~ChecksIssuedController() override;

    const QList<LookupItem> &currencies() const { return m_currencies; }
    const QList<LookupItem> &chequeBooks() const { return m_chequeBooks; }

    std::optional<qint64> debitAid() const { return m_debitAid; }
    std::optional<qint64> cry() const { return m_cry; }
    std::optional<qint64> passStatus() const { return m_passStatus; }
    std::optional<qint64> chequeBookId() const { return m_chequeBookId; }
    TextController *chequeNumberController() const { return m_chequeNumber; }

    // Filter changes take effect at once; nothing is searched until asked.
    void setDebitAid(std::optional<qint64> aid);
    void setCry(std::optional<qint64> cry);
    void setPassStatus(std::optional<qint64> status);
    void setChequeBookId(std::optional<qint64> id);

    void onClose() override;

    QVariantMap buildPayload() const override;
    // The filters in force, for the filter bar: "All" when none.
    QString filterSummary() const;

    // The header line of a row's action sheet, and the entries under it; none
    // when the row's id is not an integer.
    QString actionsHeader(const QVariantMap &row) const;
    std::optional<QList<CcSheetAction>> actionsFor(const QVariantMap &row) const;
    // Runs one entry of actionsFor (the sheet is closed first by the page).
    QCoro::Task<void> runAction(QVariantMap row, QString actionId);
    // The path and reversal flag of a status entry of actionsFor; none for
    // the other entries.
    static std::optional<std::pair<QString, bool>> statusChangeOf(qint64 id, const QString &actionId);
    // One status change; true when the server took it.
    QCoro::Task<bool> patchStatus(QString path, bool isReversal = false);
    // The status history of a row; none when its id or cheque number is not
    // a whole number (nothing is asked then).
    QCoro::Task<std::optional<HistoryAnswer>> loadHistory(QVariantMap row);
    void openVoucher(const QVariantMap &row);
    void openNewCheque();

    // Readings of the server's rows.
    static qint64 passStatusOf(const QVariantMap &row);
    // A number as it came; a text trimmed, without ",", parsed; else 0.
    static double amountOf(const QVariant &value);
    // "<symbol> <amount>" of a totals row; an amount that cannot be read is the dash, marked.
    static QString balanceText(const QVariantMap &balance);
    // The same as its chip draws it, the mark's note with it.
    static WordedFigure balanceFigure(const QVariantMap &balance);
    // "<cheque number> · <amount> <symbol>"
    static QString cardTitle(const QVariantMap &row);
    // The debited account and the cheque book, the non-empty ones joined.
    static QString cardSubtitle(const QVariantMap &row);
    // The first ten characters of a history entry's time (a shorter text whole).
    static QString historyDate(const QVariantMap &entry);

protected:
    QCoro::Task<void> loadLookups() override;
    void applyAccount(qint64 accountId) override;
    void clearOwnFilters() override;
    void applyDueToday() override;

private:
    QList<LookupItem> m_currencies;
    QList<LookupItem> m_chequeBooks;
    std::optional<qint64> m_debitAid;
    std::optional<qint64> m_cry;
    std::optional<qint64> m_passStatus;
    std::optional<qint64> m_chequeBookId;
    QPointer<TextController> m_chequeNumber;
};
