#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/pages/cash_cheque/common/cc_cheque_register_controller.h"
#include "presentation/shared/cash_cheque/cc_location_item.h"
#include "presentation/shared/money/figure_label.h"
#include "presentation/widgets/fields/text_controller.h"

#include <QPointer>

class AppLocalizations;
class QWidget;

// How one received cheque reads in the register.
struct ChecksReceivedRowText
{
    QString title;      // number · amount symbol
    QString subtitle;   // account · bank · due date
    QString status;     // the state's label
};

// The register of cheques the firm received: filter, totals, exports, and
// the action sheet that moves a cheque through its states.
class ChecksReceivedController : public CcChequeRegisterController
{
    Q_OBJECT
public:
    // The entries of a cheque's action sheet, in the order they are offered.
    enum class Tile {
        openVoucher,
        cashCleared,
        thirdParty,
        returnCheque,
        bounce,
        depreciate,
        addToAccount,
        removeFromAccount,
        changeLocation,
        reverseCashCleared,
        reverseThirdParty,
        restorePending,
        history,
    };
    Q_ENUM(Tile)

    static constexpr const char *kResource = "checksReceived";

    explicit ChecksReceivedController(std::optional<qint64> accountId, QObject *parent = nullptr);

    const QList<LookupItem> &currencies() const { return m_currencies; }
    const QList<LookupItem> &localBanks() const { return m_localBanks; }
    const QList<LookupItem> &cashes() const { return m_cashes; }
    const QList<CcLocationItem> &locations() const { return m_locations; }

    std::optional<qint64> creditAid() const { return m_creditAid; }
    std::optional<qint64> localBankId() const { return m_localBankId; }
    std::optional<qint64> cry() const { return m_cry; }
    bool onlyPending() const { return m_onlyPending; }
    void setCreditAid(std::optional<qint64> aid);
    void setLocalBankId(std::optional<qint64> id);
    void setCry(std::optional<qint64> cry);
    void setOnlyPending(bool on);

    TextController *numberCtrl() const { return m_number; }
    TextController *accountNameCtrl() const { return m_accountName; }
    TextController *bankNameCtrl() const { return m_bankName; }
    TextController *issuedForCtrl() const { return m_issuedFor; }
    TextController *maxAmountCtrl() const { return m_maxAmount; }
    TextController *minAmountCtrl() const { return m_minAmount; }

    QVariantMap buildPayload() const override;

    // The row and total texts of the page.
    static ChecksReceivedRowText rowText(const AppLocalizations &loc, const QVariantMap &row);
    // "<symbol> <amount> (<count>)"; an amount that cannot be read is the dash, marked.
    static QString balanceText(const QVariantMap &balance);
    // The same as its chip draws it, the mark's note with it.
    static WordedFigure balanceFigure(const QVariantMap &balance);
    // The first ten characters of "passDate" in the user's calendar, or as
    // they are when they are no date; empty when there is none.
    static QString dueDateText(const QVariantMap &row);
    // The cheque's state code; none when the row has none.
    static std::optional<qint64> stateOf(const QVariantMap &row);

    // The entries the cheque's state and the user's permissions allow;
    // none for a row without an id.
    QList<Tile> tilesFor(const QVariantMap &row) const;
    static QString tileLabel(const AppLocalizations &loc, Tile tile);
    static QString tileIcon(Tile tile);
    // "Voucher number <id> · <state>".
    static QString actionsHeader(const AppLocalizations &loc, const QVariantMap &row);

    // Opens the action sheet of a row, then runs the chosen entry.
    QCoro::Task<void> showActions(QVariantMap row, QWidget *context = nullptr);
    // One entry of the action sheet: its question (a picker or the
    // percentage), if any, then its change.
    QCoro::Task<void> runTile(QVariantMap row, Tile tile, QWidget *context = nullptr);
    QCoro::Task<void> showHistory(QVariantMap row, QWidget *context = nullptr);
    void openVoucher(const QVariantMap &row);
    void newCheque();

    void onClose() override;

protected:
    QCoro::Task<void> loadLookups() override;
    void applyAccount(qint64 accountId) override;
    void clearOwnFilters() override;
    void applyDueToday() override;

private:
    // An item of list chosen in a sheet; none when dismissed.
    static QCoro::Task<std::optional<qint64>> _pickAccount(QList<LookupItem> list, QString title,
                                                           QWidget *context);
    QCoro::Task<std::optional<CcLocationItem>> pickLocation(QWidget *context) const;
    QList<TextController *> textFields() const;

    QList<LookupItem> m_currencies;
    QList<LookupItem> m_localBanks;
    QList<LookupItem> m_cashes;
    QList<CcLocationItem> m_locations;
    std::optional<qint64> m_creditAid;
    std::optional<qint64> m_localBankId;
    std::optional<qint64> m_cry;
    bool m_onlyPending = true;
    QPointer<TextController> m_number;
    QPointer<TextController> m_accountName;
    QPointer<TextController> m_bankName;
    QPointer<TextController> m_issuedFor;
    QPointer<TextController> m_maxAmount;
    QPointer<TextController> m_minAmount;
};
