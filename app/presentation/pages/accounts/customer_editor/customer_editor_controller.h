#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/pages/accounts/common/account_editor_controller.h"

#include <QImage>
#include <QList>
#include <QPointer>

#include <optional>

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
class CustomerEditorController : public AccountEditorController
{
    Q_OBJECT
public:
    // The record's text fields, by their keys.
    enum Field { fullname, father, idCode, coNationalCode, idIssuedFromDp, vatTrnCode, jobName, mobile, phone,
                 email, address, zipCode, remark, payLimit, fieldCount };
    static QString fieldKey(Field field);

    explicit CustomerEditorController(CustomerAccountRoute route, QObject *parent = nullptr);

    void onClose() override;

    const CustomerAccountRoute &route() const { return m_route; }
    bool isCustomerEditor() const;
    // A picture or an ID scan goes to the server.
    bool uploading() const;
    const QList<LookupItem> &groups() const { return m_groups; }
    const QList<LookupItem> &countries() const { return m_countries; }
    const QList<LookupItem> &cities() const { return m_cities; }
    qint64 custType() const { return m_custType; }
    qint64 idType() const { return m_idType; }
    std::optional<qint64> nationality() const { return m_nationality; }
    std::optional<qint64> idIssuedFrom() const { return m_idIssuedFrom; }
    std::optional<qint64> addCountryId() const { return m_addCountryId; }
    std::optional<qint64> addCityId() const { return m_addCityId; }
    std::optional<qint64> discountId() const { return m_discountId; }
    qint64 payLimitMode() const { return m_payLimitMode; }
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
    // The record's key: its id, else its number.
    std::optional<QString> customerKey() const { return m_customerKey; }
    TextController *text(Field field) const { return m_fields.value(field); }

    // A customer is new until the record has a key.
    bool isNew() const override;
    // The header's lines, from the first of the record's keys for each.
    QString openingDate() const;
    QString openedBy() const;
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
    void setBirthDate(const QString &apiDate);
    void setIdExpireDate(const QString &apiDate);

    QCoro::Task<void> uploadPic();
    QCoro::Task<void> uploadIdScan();
    QCoro::Task<void> openBanks(QWidget *context = nullptr);
    void openBalance() const override;
    void openStatement() const override;

    QString permissionKey() const override { return QStringLiteral("createCustomer"); }
    QString listPath() const override { return QStringLiteral("/customers"); }
    QString recordPath() const override;
    QString byAccountPath(qint64 accountId) const override;
    qint64 statementLedgerId() const override;
    qint64 statementSubsidiaryId() const override;
    // The create body; an update adds the record's other keys, "number", "id" and "accountStatus".
    QVariantMap buildBody() const override;

protected:
    QCoro::Task<void> loadLookups() override;
    using AccountEditorController::recordId;
    // A customer's record is known by its id, else its number.
    std::optional<qint64> recordId(const QVariantMap &record) const override;
    QString nameOf(const QVariantMap &record) const override;
    void applyMore(const QVariantMap &record) override;
    void resetMore() override;
    // A pay limit in "Amount limit" mode that is typed but not a number.
    QString checkMore() const override;
    QVariantMap updateBody() const override;
    // An update keeps the form as typed.
    bool showsUpdateAnswer() const override { return false; }
    // A record without its account is the route's.
    qint64 defaultAccountAid() const override { return m_route.accountId; }
    bool editsRecord() const override { return isCustomerEditor(); }
    AccountEditorTexts texts() const override;

private:
    template<typename T, typename V>
    void assign(T &member, V &&value)
    {
        member = std::forward<V>(value);
        emit changed();
    }
    QCoro::Task<void> uploadMedia(bool photo);
    QCoro::Task<PostInDoubt::Found> lookUpPicture(bool photo, QString key);
    QCoro::Task<void> fetchImage(bool photo);
    void fetchImages();

    CustomerAccountRoute m_route;
    QList<LookupItem> m_groups;
    QList<LookupItem> m_countries;
    QList<LookupItem> m_cities;
    qint64 m_custType = 0;
    qint64 m_idType = 0;
    std::optional<qint64> m_nationality;
    std::optional<qint64> m_idIssuedFrom;
    std::optional<qint64> m_addCountryId;
    std::optional<qint64> m_addCityId;
    std::optional<qint64> m_discountId;
    qint64 m_payLimitMode = 0;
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
    // By Field; the full name and the mobile are AccountEditorController's name and mobile.
    QList<QPointer<TextController>> m_fields;
};
