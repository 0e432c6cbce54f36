#pragma once

#include "core/navigation/page_controller.h"
#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/widgets/fields/text_controller.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QVariantMap>

#include <optional>


// The exchange company editor: a correspondent firm's profile and remittance
// settings, its account's activation, deletion and opening balances.
class ExchangeEditorController : public PageController
{
    Q_OBJECT
public:
    // The form's text fields.
    enum Field { name, manager, mobile, tel, email, postCode, address, chatId, expence, faxRemittCount, fieldCount };

    explicit ExchangeEditorController(qint64 accountId = 0, QString accountName = {}, QObject *parent = nullptr);

    void onInit() override;
    void onClose() override;

    qint64 accountId() const { return m_accountId; }
    QString accountName() const { return m_accountName; }
    bool loading() const { return m_loading; }
    bool saving() const { return m_saving; }
    bool deleting() const { return m_deleting; }
    QString error() const { return m_error; }
    // The existing company's record could not be read: nothing may be saved until it is.
    bool loadFailed() const { return m_loadFailed; }
    int formVersion() const { return m_formVersion; }
    const QList<DebtorsLookupItem> &currencies() const { return m_currencies; }
    const QList<DebtorsLookupItem> &countries() const { return m_countries; }
    const QList<DebtorsLookupItem> &cities() const { return m_cities; }
    std::optional<qint64> recordId() const { return m_recordId; }
    qint64 accountAid() const { return m_accountAid; }
    QString accountNo() const { return m_accountNo; }
    bool isActive() const { return m_isActive; }
    QString createdAt() const { return m_createdAt; }
    QString createdBy() const { return m_createdBy; }
    std::optional<qint64> countryId() const { return m_countryId; }
    std::optional<qint64> cityId() const { return m_cityId; }
    std::optional<qint64> baseCurrencyId() const { return m_baseCurrencyId; }
    qint64 remittMode() const { return m_remittMode; }
    qint64 sumMode() const { return m_sumMode; }
    bool activeSms() const { return m_activeSms; }
    TextController *text(Field field) const { return m_fields.value(field); }

    bool isSaved() const { return m_recordId && *m_recordId > 0; }
    bool hasSavedAccount() const { return m_accountAid > 0; }
    // The title line of the header card.
    QString headerName() const;
    // The account line: the account number, else the account id.
    QString accountNumberText() const;

    void setCountryId(std::optional<qint64> id);
    void setCityId(std::optional<qint64> id);
    void setBaseCurrencyId(std::optional<qint64> id);
    void setRemittMode(qint64 value);
    void setSumMode(qint64 value);
    void setActiveSms(bool on);

    QCoro::Task<void> load();
    void resetNew();
    void apply(const QVariantMap &record);
    QCoro::Task<void> save();
    // The first failing rule's message, or nothing.
    std::optional<QString> validate() const;
    QVariantMap payload() const;
    QCoro::Task<void> deleteExchange();
    QCoro::Task<void> toggleActive();
    void openBalance() const;
    void openStatement() const;

private:
    template<typename T, typename V>
    void assign(T &member, V &&value)
    {
        member = std::forward<V>(value);
        emit changed();
    }
    QString trimmed(Field field) const;
    void setError(const QString &error);

    const qint64 m_accountId;
    const QString m_accountName;
    bool m_loading = true;
    bool m_saving = false;
    bool m_deleting = false;
    bool m_loadFailed = false;
    QString m_error;
    int m_formVersion = 0;
    QList<DebtorsLookupItem> m_currencies;
    QList<DebtorsLookupItem> m_countries;
    QList<DebtorsLookupItem> m_cities;
    std::optional<qint64> m_recordId;
    qint64 m_accountAid = 0;
    QString m_accountNo;
    bool m_isActive = true;
    QString m_createdAt;
    QString m_createdBy;
    std::optional<qint64> m_countryId;
    std::optional<qint64> m_cityId;
    std::optional<qint64> m_baseCurrencyId;
    qint64 m_remittMode = 0;
    qint64 m_sumMode = 1;
    bool m_activeSms = false;
    QList<QPointer<TextController>> m_fields;
};
