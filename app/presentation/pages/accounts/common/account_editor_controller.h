#pragma once

#include "core/navigation/page_controller.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QVariantMap>

#include <optional>

class TextController;

// What an editor says after its actions; each kind may speak of its own record.
struct AccountEditorTexts
{
    // A delete or an activation before the record is saved.
    QString saveFirst;
    QString created;
    QString updated;
    // When the server's answer carries no message of its own.
    QString createFailed;
    QString updateFailed;
    QString deleteConfirm;
    QString deleted;
    QString deleteFailed;
    QString activated;
    QString deactivated;
};

// What the account editors share (the customer, exchange company, fund box,
// cash box and other accounts editors): one server record with its own key
// and its ledger account ("aid", else "accountId"); a first load by the
// account, create, update and delete by the record, activation by the
// account, and the summary, name, description, mobile and SMS fields. A kind
// adds its paths, permission key, statement ledger, lookups, fields and body.
class AccountEditorController : public PageController
{
    Q_OBJECT
public:
    AccountEditorController(QString screenName, qint64 accountId, QObject *parent = nullptr);

    void onInit() override;
    void onClose() override;

    qint64 accountId() const { return m_accountId; }
    bool loading() const { return m_loading; }
    bool saving() const { return m_saving; }
    bool deleting() const { return m_deleting; }
    QString error() const { return m_error; }
    // The existing account's record could not be read: nothing may be saved until it is.
    bool loadFailed() const { return m_loadFailed; }
    int formVersion() const { return m_formVersion; }
    std::optional<qint64> recordId() const { return m_recordId; }
    qint64 accountAid() const { return m_accountAid; }
    QString accountNo() const { return m_accountNo; }
    bool isActive() const { return m_isActive; }
    QString createdAt() const { return m_createdAt; }
    QString createdBy() const { return m_createdBy; }
    bool activeSms() const { return m_activeSms; }
    TextController *nameCtrl() const { return m_name; }
    TextController *descCtrl() const { return m_desc; }
    TextController *mobileCtrl() const { return m_mobile; }

    // Not saved yet: no record id, or one below 1 (a kind may key its records otherwise).
    virtual bool isNew() const { return !m_recordId || *m_recordId < 1; }
    bool hasSavedAccount() const { return m_accountAid > 0; }
    // The summary card's title: the account number, else the account id.
    QString cardTitle() const;

    virtual QString permissionKey() const = 0;
    // Where a new record is posted.
    virtual QString listPath() const = 0;
    // The saved record's own path, for its update and delete.
    virtual QString recordPath() const = 0;
    virtual QString byAccountPath(qint64 accountId) const = 0;
    virtual qint64 statementLedgerId() const = 0;
    virtual qint64 statementSubsidiaryId() const = 0;

    void setActiveSms(bool on);

    QCoro::Task<void> load();
    void resetNew();
    QCoro::Task<void> save();
    QCoro::Task<void> deleteRecord();
    QCoro::Task<void> toggleActive();
    virtual void openBalance() const;
    virtual void openStatement() const;

    // The save's body.
    virtual QVariantMap buildBody() const = 0;

protected:
    // The lookups the form offers, awaited before the record is read.
    virtual QCoro::Task<void> loadLookups() = 0;
    // The name field's text from a record ("name" unless a kind reads more).
    virtual QString nameOf(const QVariantMap &record) const;
    // A kind's own fields, from a record and back to empty.
    virtual void applyMore(const QVariantMap &record) = 0;
    virtual void resetMore() = 0;
    // Why the form cannot be saved after the name was checked; empty when it can.
    virtual QString checkMore() const { return {}; }
    // An update's body (the save's body unless a kind sends more).
    virtual QVariantMap updateBody() const { return buildBody(); }
    // Whether a non-empty answer to an update is shown (an empty one never is).
    virtual bool showsUpdateAnswer() const { return true; }
    // The account of a record that names none.
    virtual qint64 defaultAccountAid() const { return 0; }
    // False while the editor has no record to edit: nothing is loaded or saved.
    virtual bool editsRecord() const { return true; }
    virtual AccountEditorTexts texts() const;

    void setError(const QString &error);
    void bump();

private:
    void apply(const QVariantMap &record);

    QString m_screenName;
    qint64 m_accountId;
    bool m_loading = true;
    bool m_saving = false;
    bool m_deleting = false;
    bool m_loadFailed = false;
    QString m_error;
    int m_formVersion = 0;
    std::optional<qint64> m_recordId;
    qint64 m_accountAid = 0;
    QString m_accountNo;
    bool m_isActive = true;
    QString m_createdAt;
    QString m_createdBy;
    bool m_activeSms = false;
    QPointer<TextController> m_name;
    QPointer<TextController> m_desc;
    QPointer<TextController> m_mobile;
};
