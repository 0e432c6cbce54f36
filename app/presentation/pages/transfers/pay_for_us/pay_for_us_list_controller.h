#pragma once

#include "core/async/latest_answer.h"
#include "presentation/shared/register/register_controller.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QVariantMap>

#include <optional>

class AppLocalizations;

// The register of pay-for-us orders: dates, payer and recipient accounts,
// currency, statuses, the user's own orders and the request voucher the route
// may bring; the rows with their per-currency totals (asked for after them);
// opening an order, or a new one, searches again when the form closes.
class PayForUsListController : public RegisterController
{
    Q_OBJECT
public:
    explicit PayForUsListController(QObject *parent = nullptr);

    static QString viewResource() { return QStringLiteral("listOfPayForUs"); }
    static QList<qint64> statusChoices() { return {0, 1, 2, 3}; }

    const QList<LookupItem> &currencies() const { return m_currencies; }
    std::optional<qint64> payerAid() const { return m_payerAid; }
    std::optional<qint64> recipientAid() const { return m_recipientAid; }
    std::optional<qint64> cry() const { return m_cry; }
    std::optional<qint64> reqSanad() const { return m_reqSanad; }
    const QList<qint64> &statuses() const { return m_statuses; }
    bool ownOnly() const { return m_ownOnly; }
    std::optional<qint64> selectedId() const { return m_selectedId; }
    // The per-currency totals of the last search.
    const QList<QVariantMap> &currencyTotals() const { return m_currencyTotals; }

    void setPayerAid(std::optional<qint64> aid) { change(m_payerAid, aid); }
    void setRecipientAid(std::optional<qint64> aid) { change(m_recipientAid, aid); }
    void setCry(std::optional<qint64> cry) { change(m_cry, cry); }
    void setOwnOnly(bool ownOnly) { change(m_ownOnly, ownOnly); }
    // Adds the status when it is off, takes it away when it is on; no search.
    void toggleStatus(qint64 code);

    void onInit() override;
    QCoro::Task<void> bootstrap();
    // This month and every status; the request voucher of the route stays.
    void resetFilters(bool searchAfter = true);
    QVariantMap payload() const;
    // "<from> → <to>" in the user's calendar.
    QString filterSummary() const;

    void openRow(const AppLocalizations &loc, const QVariantMap &row);
    void openSelected(const AppLocalizations &loc);
    void openCreate();

    // An order's id as a number or a text of digits.
    static std::optional<qint64> idOf(const QVariantMap &row);
    // A totals record's chip.
    static QString totalsText(const AppLocalizations &loc, const QVariantMap &totals);
    // What the mark on a total that cannot be read means; empty when none is.
    static QString totalsNote(const QVariantMap &totals);

protected:
    QString searchPath() const override { return QStringLiteral("/account-transfer-orders/search"); }
    QVariantMap searchBody() const override { return payload(); }
    QString exportPath() const override { return QStringLiteral("/exports/account-transfer-orders"); }
    QString exportPrefix() const override { return QStringLiteral("pay_for_us"); }
    void onSearching() override;
    void onAnswered(bool failed) override;

private:
    QCoro::Task<void> loadTotals(LatestAnswer::Ticket ticket, QVariantMap body);

    QList<LookupItem> m_currencies;
    std::optional<qint64> m_payerAid;
    std::optional<qint64> m_recipientAid;
    std::optional<qint64> m_cry;
    std::optional<qint64> m_reqSanad;
    QList<qint64> m_statuses{0, 1, 2, 3};
    bool m_ownOnly = false;
    std::optional<qint64> m_selectedId;
    QList<QVariantMap> m_currencyTotals;
    LatestAnswer m_totals;
};
