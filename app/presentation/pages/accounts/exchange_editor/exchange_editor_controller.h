/*
 * Keeps the state an exchange company form edits: lookup lists, chosen ids, two modes and the text
 * controllers behind the fields. A view reads it through the getters and redraws on changed(),
 * which assign() emits after storing a value. The overrides supply AccountEditorController with
 * what differs for this kind of account, such as its paths, permission key, statement ledgers and
 * request body.
 */
#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/pages/accounts/common/account_editor_controller.h"

#include <QList>
#include <QPointer>

#include <optional>

// The exchange company editor: a correspondent firm's profile and remittance
// settings, its account's activation, deletion and opening balances.
class ExchangeEditorController : public AccountEditorController
{
    Q_OBJECT
public:
    // The form's text fields.
    enum Field { name, manager, mobile, tel, email, postCode, address, chatId, expence, faxRemittCount, fieldCount };

    explicit ExchangeEditorController(qint64 accountId = 0, QString accountName = {}, QObject *parent = nullptr);

    void onClose() override;

    QString accountName() const { return m_accountName; }
    // This list and the two below are handed out by reference, so a caller that keeps one past the
    // controller's life must copy it.
    const QList<LookupItem> &currencies() const { return m_currencies; }
    const QList<LookupItem> &countries() const { return m_countries; }
    const QList<LookupItem> &cities() const { return m_cities; }
    // An empty optional means nothing is chosen, which stays distinct from an id of 0.
    std::optional<qint64> countryId() const { return m_countryId; }
    std::optional<qint64> cityId() const { return m_cityId; }
    std::optional<qint64> baseCurrencyId() const { return m_baseCurrencyId; }
    qint64 remittMode() const { return m_remittMode; }
    qint64 sumMode() const { return m_sumMode; }
    // Gives null for an index outside m_fields, and for a text controller that has since been
    // destroyed.
    TextController *text(Field field) const { return m_fields.value(field); }

    // The title line of the header card.
    QString headerName() const;

    void setCountryId(std::optional<qint64> id);
    void setCityId(std::optional<qint64> id);
    void setBaseCurrencyId(std::optional<qint64> id);
    void setRemittMode(qint64 value);
    void setSumMode(qint64 value);

    QString permissionKey() const override { return QStringLiteral("createExchange"); }
    QString listPath() const override { return QStringLiteral("/exchange-cos"); }
    QString recordPath() const override;
    QString byAccountPath(qint64 accountId) const override;
    // The exchange companies' accounts: ledger 32, subsidiary 3.
    qint64 statementLedgerId() const override { return 32; }
    qint64 statementSubsidiaryId() const override { return 3; }
    QVariantMap buildBody() const override;

protected:
    QCoro::Task<void> loadLookups() override;
    void applyMore(const QVariantMap &record) override;
    void resetMore() override;
    QString checkMore() const override;
    AccountEditorTexts texts() const override;

private:
    // Stores first and emits second, so a slot reading the getters sees the new value. It does not
    // compare, so changed() also goes out when the value is the same.
    template<typename T, typename V>
    void assign(T &member, V &&value)
    {
        member = std::forward<V>(value);
        emit changed();
    }
    QString trimmed(Field field) const;

    const QString m_accountName;
    QList<LookupItem> m_currencies;
    QList<LookupItem> m_countries;
    QList<LookupItem> m_cities;
    std::optional<qint64> m_countryId;
    std::optional<qint64> m_cityId;
    std::optional<qint64> m_baseCurrencyId;
    qint64 m_remittMode = 0;
    // Starts at 1, unlike m_remittMode; the page builds its two dropdowns with these same starting
    // values.
    qint64 m_sumMode = 1;
    // By Field; the name and the mobile are those of AccountEditorController.
    QList<QPointer<TextController>> m_fields;
};
