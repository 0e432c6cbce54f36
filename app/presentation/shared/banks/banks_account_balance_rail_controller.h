#pragma once

#include "core/async/latest_answer.h"
#include "data/model/debtors_and_creditors/debtors_models.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

class AppLocalizations;

// One drawn line of the balance card: a currency line or the total.
struct BalanceRowData
{
    enum class Tone { zero, credit, debit };

    std::optional<QString> flagUrl;
    QString label;
    double amount = 0.0;
    int digits = 2;
    bool credit = false;
    std::optional<double> baseAmount;
    int baseDigits = 2;
    bool showBase = false;
    bool isTotal = false;

    Tone tone() const;
    Tone baseTone() const;
    // The absolute amount with the row's digits; the server's total, when it
    // cannot be read, the dash marked " *".
    QString amountText() const;
    // "Creditor" / "Debtor", nothing for 0 or a figure that cannot be read.
    QString sideText(const AppLocalizations &l10n) const;
    // "—" without a base amount, else its absolute value with the base digits.
    QString baseText() const;
    // What the total's mark says; empty for a line or a readable total.
    QString note() const;

    bool operator==(const BalanceRowData &) const = default;
};

// The state of one account balance card: loads the account's balance in
// every currency, chooses the lines and columns to show, and shares a picture
// of the card. The view draws it and hands over the picture.
class BanksAccountBalanceRailController : public QObject
{
    Q_OBJECT
public:
    // Renders the capture area as PNG bytes; empty when there is none.
    using Capture = std::function<QByteArray()>;

    explicit BanksAccountBalanceRailController(QObject *parent = nullptr);

    // The owner's account and reload key; loads again when either differs from
    // the last call (the first call always loads).
    void setAccount(std::optional<qint64> aId, int reloadKey = 0);
    void setAccountName(std::optional<QString> accountName);
    void setCollapsible(bool collapsible, bool initiallyExpanded);

    // Loads the balance of the current account; an answer for an account the
    // card no longer shows is dropped.
    QCoro::Task<void> load();
    // Prepares the picture and hands it to the share sheet.
    QCoro::Task<void> share(Capture capture);

    std::optional<qint64> aId() const { return m_aId; }
    bool active() const { return m_aId && *m_aId >= 1; }
    std::optional<QString> accountName() const { return m_accountName; }
    bool loading() const { return m_loading; }
    bool sharing() const { return m_sharing; }
    QString error() const { return m_error; }
    const std::optional<DebtorsAccountBalance> &balance() const { return m_balance; }
    const QList<LookupItem> &currencies() const { return m_currencies; }
    bool hideZero() const { return m_hideZero; }
    bool showAmountInBase() const { return m_showAmountInBase; }
    bool balanceImageShowBase() const { return m_balanceImageShowBase; }
    bool collapsible() const { return m_collapsible; }
    bool expanded() const { return m_expanded; }

    void setHideZero(bool on);
    void setShowAmountInBase(bool on);
    void setExpanded(bool open);
    void toggleExpanded();

    // Derived at every draw.
    QList<DebtorsBalanceLine> visibleLines() const;
    bool hasBaseAmounts() const;
    bool showBaseColumn() const;
    bool showBaseOnCard() const;
    QString baseSymbol() const;
    int baseRoundTo() const;
    double total() const;
    QList<BalanceRowData> rows() const;
    std::optional<BalanceRowData> totalRow() const;

    // The share text and subject for the local time now.
    static QPair<QString, QString> shareCaption(const QDateTime &now, const std::optional<QString> &accountName,
                                                const AppLocalizations &l10n);
    // "account-balance-<aId>-<epoch ms>.png"
    static QString shareFileName(qint64 aId, qint64 epochMs);

    // The two short waits of sharing: the opened body, then the base column, settle.
    static constexpr int kOpenSettleMs = 50;
    static constexpr int kColumnSettleMs = 30;

signals:
    void changed();

private:
    void setLoadingState(bool loading, const QString &error);

    std::optional<qint64> m_aId;
    int m_reloadKey = 0;
    bool m_accountSet = false;
    std::optional<QString> m_accountName;
    bool m_loading = false;
    bool m_sharing = false;
    QString m_error;
    std::optional<DebtorsAccountBalance> m_balance;
    QList<LookupItem> m_currencies;
    bool m_hideZero = true;
    bool m_showAmountInBase = true;
    bool m_balanceImageShowBase = true;
    bool m_collapsible = false;
    bool m_expanded = true;
    LatestAnswer m_loads;
};
