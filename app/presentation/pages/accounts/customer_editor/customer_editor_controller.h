#pragma once

#include "core/navigation/page_controller.h"
#include "data/model/debtors_and_creditors/debtors_models.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QPointer>
#include <QVariantMap>

#include <optional>

class TextController;
class QWidget;

// The route's account, as the bindings read it.
struct CustomerAccountRoute
{
    qint64 accountId = 0;
    QString accountName;
    qint64 entityType = 321;
    qint64 ledgerId = 32;
    qint64 subsidiaryId = 1;
};

// The customer account editor: a customer's identity, contact and limit
// details, pictures, activation and deletion, its banks and opening balances.
// Another account kind only gets its balance and statement.
class CustomerEditorController : public PageController
{
    Q_OBJECT
public:
    // The record's text fields, by their keys.
    enum Field { fullname, father, idCode, coNationalCode, idIssuedFromDp, vatTrnCode, jobName, mobile, phone,
                 email, address, zipCode, remark, payLimit, fieldCount };
    static QString fieldKey(Field field);

    explicit CustomerEditorController(CustomerAccountRoute route, QObject *parent = nullptr);

    void onInit() override;
    void onClose() override;

    const CustomerAccountRoute &route() const { return m_route; }
    bool isCustomerEditor() const;
    bool loading() const { return m_loading; }
    bool saving() const { return m_saving; }
    bool deleting() const { return m_deleting; }
    bool uploading() const { return m_uploading; }
    QString error() const { return m_error; }
    // The existing customer's record could not be read: nothing may be saved until it is.
    bool loadFailed() const { return m_loadFailed; }
    int revision() const { return m_revision; }
    const QList<DebtorsLookupItem> &groups() const { return m_groups; }
    const QList<DebtorsLookupItem> &countries() const { return m_countries; }
    const QList<DebtorsLookupItem> &cities() const { return m_cities; }
    qint64 savedAid() const { return m_savedAid; }
    qint64 custType() const { return m_custType; }
    qint64 idType() const { return m_idType; }
    std::optional<qint64> nationality() const { return m_nationality; }
    std::optional<qint64> idIssuedFrom() const { return m_idIssuedFrom; }
    std::optional<qint64> addCountryId() const { return m_addCountryId; }
    std::optional<qint64> addCityId() const { return m_addCityId; }
    std::optional<qint64> discountId() const { return m_discountId; }
    qint64 payLimitMode() const { return m_payLimitMode; }
    bool activeSms() const { return m_activeSms; }
    bool active() const { return m_active; }
    QString birthDate() const { return m_birthDate; }
    QString idExpireDate() const { return m_idExpireDate; }
    bool hasPic() const { return m_hasPic; }
    bool hasIdScan() const { return m_hasIdScan; }
    // The fetched pictures; null while not fetched or when the fetch failed.
    QImage picImage() const { return m_picImage; }
    QImage idScanImage() const { return m_idScanImage; }
    bool picFailed() const { return m_picFailed; }
    bool idScanFailed() const { return m_idScanFailed; }
    const QVariantMap &record() const { return m_record; }
    std::optional<QString> customerKey() const { return m_customerKey; }
    TextController *text(Field field) const { return m_fields.value(field); }

    bool isCreateMode() const;
    bool hasSavedAccount() const { return m_savedAid > 0; }
    qint64 effectiveAid() const;
    QString openingDate() const;
    QString createdBy() const;
    // The name line of the header.
    QString headerName() const;

    void setCustType(qint64 value);
    void setIdType(qint64 value);
    void setNationality(std::optional<qint64> id);
    void setIdIssuedFrom(std::optional<qint64> id);
    void setAddCountryId(std::optional<qint64> id);
    void setAddCityId(std::optional<qint64> id);
    void setDiscountId(std::optional<qint64> id);
    void setPayLimitMode(qint64 value);
    void setActiveSms(bool on);
    void setBirthDate(const QString &apiDate);
    void setIdExpireDate(const QString &apiDate);

    QCoro::Task<void> load();
    void resetNew();
    QCoro::Task<void> save();
    QCoro::Task<void> deleteCustomer();
    QCoro::Task<void> toggleActive();
    QCoro::Task<void> uploadPic();
    QCoro::Task<void> uploadIdScan();
    QCoro::Task<void> openBanks(QWidget *context = nullptr);
    void openBalance() const;
    void openStatement() const;

    // The create body; an update adds the record's other keys, "number", "id" and "accountStatus".
    QVariantMap buildPayload() const;

private:
    template<typename T, typename V>
    void assign(T &member, V &&value)
    {
        member = std::forward<V>(value);
        emit changed();
    }
    void applyCustomerMap(const QVariantMap &record);
    void setError(const QString &error);
    QCoro::Task<void> uploadMedia(bool photo);
    QCoro::Task<void> fetchImage(bool photo);
    void fetchImages();

    CustomerAccountRoute m_route;
    bool m_loading = true;
    bool m_saving = false;
    bool m_deleting = false;
    bool m_uploading = false;
    bool m_loadFailed = false;
    QString m_error;
    int m_revision = 0;
    QList<DebtorsLookupItem> m_groups;
    QList<DebtorsLookupItem> m_countries;
    QList<DebtorsLookupItem> m_cities;
    qint64 m_savedAid = 0;
    qint64 m_custType = 0;
    qint64 m_idType = 0;
    std::optional<qint64> m_nationality;
    std::optional<qint64> m_idIssuedFrom;
    std::optional<qint64> m_addCountryId;
    std::optional<qint64> m_addCityId;
    std::optional<qint64> m_discountId;
    qint64 m_payLimitMode = 0;
    bool m_activeSms = false;
    bool m_active = true;
    QString m_birthDate;
    QString m_idExpireDate;
    qint64 m_picStamp = 0;
    qint64 m_idScanStamp = 0;
    bool m_hasPic = false;
    bool m_hasIdScan = false;
    QImage m_picImage;
    QImage m_idScanImage;
    bool m_picFailed = false;
    bool m_idScanFailed = false;
    QVariantMap m_record;
    std::optional<QString> m_customerKey;
    std::optional<qint64> m_loadedAid;
    QList<QPointer<TextController>> m_fields;
};
