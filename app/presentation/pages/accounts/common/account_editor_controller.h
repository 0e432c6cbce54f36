#pragma once

#include "presentation/shared/record/record_form_controller.h"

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
// cash box and other accounts editors), on the record form: one server record
// with its own key and its ledger account ("aid", else "accountId"); a first
// load by the account, create, update and delete by the record, activation by
// the account, and the summary, name, description, mobile and SMS fields. A
// kind adds its paths, permission key, statement ledger, lookups, fields and body.
class AccountEditorController : public RecordFormController
{
    Q_OBJECT
public:
    AccountEditorController(QString screenName, qint64 accountId, QObject *parent = nullptr);

    void onClose() override;

    qint64 accountId() const { return m_accountId; }
    // The form's start, or a Retry after its record did not load.
    bool loading() const { return awaitingRecord(); }
    // Why the record did not load, else the form's error line.
    QString error() const { return loadFailed() ? loadError() : errorText(); }
    int formVersion() const { return m_formVersion; }
    std::optional<qint64> recordId() const { return id(); }
    qint64 accountAid() const { return m_accountAid; }
    QString accountNo() const { return m_accountNo; }
    bool isActive() const { return m_isActive; }
    QString createdAt() const { return m_createdAt; }
    QString createdBy() const { return m_createdBy; }
    bool activeSms() const { return m_activeSms; }
    TextController *nameCtrl() const { return m_name; }
    TextController *descCtrl() const { return m_desc; }
    TextController *mobileCtrl() const { return m_mobile; }

    // Not saved yet: no record id (a kind may key its records otherwise).
    virtual bool isNew() const { return !id(); }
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

    // The lookups and the record again (Retry).
    QCoro::Task<void> load();
    void resetNew() { newRecord(); }
    QCoro::Task<void> deleteRecord();
    QCoro::Task<void> toggleActive();
    virtual void openBalance() const;
    virtual void openStatement() const;

    // The save's body.
    virtual QVariantMap buildBody() const = 0;

protected:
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

    // The record form's hooks.
    std::optional<QString> startPath() const override;
    void startNew() override { clearFields(); }
    std::optional<qint64> savedIdOf(const QVariant &answer) const override;
    std::optional<qint64> recordId(const QVariantMap &record) const override;
    void applyRecord(const QVariantMap &record) override;
    void clearFields() override;
    QVariantMap body() const override;
    QString savePath(std::optional<qint64> id) const override;
    QString deletePath(qint64 id) const override;
    bool createsOnSave() const override { return isNew(); }
    std::optional<QString> saveRefusal() const override;
    std::optional<QString> validate() const override;
    void applySaveAnswer(const QVariant &answer, bool created) override;
    QCoro::Task<bool> confirmDelete() override;
    QString savedMessage(bool created) const override;
    QString saveFailedMessage(bool created) const override;
    QString deletedMessage() const override;
    QString deleteFailedMessage() const override;

    void setError(const QString &error) { setErrorText(error); }
    void bump();

private:
    qint64 m_accountId;
    int m_formVersion = 0;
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
