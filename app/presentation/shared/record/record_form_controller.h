#pragma once

#include "core/async/busy_lease.h"
#include "core/async/latest_answer.h"
#include "core/network/api_result.h"
#include "core/navigation/page_controller.h"
#include "presentation/shared/money/money_text.h"
#include "presentation/shared/record/form_lookups.h"
#include "presentation/shared/record/record_life_cycle.h"
#include "presentation/shared/write/write_path.h"
#include "presentation/widgets/fields/text_controller.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

class TextController;

// Where one record form's record lives on the server and how its flow bends.
struct RecordFormKind
{
    QString resource;                      // permission key of save and delete
    QString collection;                    // a create's path
    std::function<QString(qint64)> byId;   // load, change and delete
    QString logName;                       // names a failed start in the debug log
    // A loaded or saved record is read-only until Edit; false: never.
    bool marksReadOnly = false;
    // A saved record is read again from the server.
    bool reloadsAfterSave = false;
    // A failed load leaves the record on screen and only says why; false:
    // the form gives way to the error and Retry, and nothing is saved.
    bool keepsRecordOnFailedLoad = false;

    static RecordFormKind of(const QString &resource, const QString &collection, std::function<QString(qint64)> byId,
                             const QString &logName)
    {
        RecordFormKind kind;
        kind.resource = resource;
        kind.collection = collection;
        kind.byId = std::move(byId);
        kind.logName = logName;
        return kind;
    }
};

// The record a form opens on, read from its binding or route; an argument of
// the wrong kind is a failure the form shows.
struct RecordStart
{
    std::optional<qint64> id;
    QString failure;
    bool failed() const { return !failure.isEmpty(); }
};

// The one flow of every form that loads and saves one server record: start
// (the route's record or a new one), load by id with the latest answer
// winning, New, save (checks, questions, the create-in-doubt step, POST or
// PUT, the answer), delete, the busy state, the error line, the draft kept
// across a forced sign-out and the lookups with their Retry. A failed load
// takes the form: nothing is saved until Retry brings the record back.
class RecordFormController : public PageController
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    explicit RecordFormController(RecordFormKind kind, QObject *parent = nullptr);
    ~RecordFormController() override;

    const RecordFormKind &recordKind() const { return m_recordKind; }

    // The clock of "today" and of the time a save is stamped with.
    void setClock(Clock clock) { m_clock = std::move(clock); }
    QDateTime now() const { return m_clock(); }
    QString today() const;

    // The start (lookups and the first record) runs.
    bool loading() const { return m_loading; }
    bool loadingRecord() const { return m_loadingRecord; }
    bool saving() const { return m_life.saving(); }
    bool deleting() const { return m_life.deleting(); }
    // A save or delete runs: New and Load wait for it.
    bool busy() const { return m_life.busy(); }
    // The record on screen: moves on with every load and New.
    RecordLifeCycle::Ticket shownRecord() const { return m_life.shown(); }
    bool createInDoubt() const { return m_life.createInDoubt(); }
    QString errorText() const { return m_errorText; }
    // The form's lookups: the server's message when one failed, Retry.
    FormLookups *lookups() const { return m_lookups; }
    // The form's writes beside its save and delete (an upload, a switch, a
    // picture removed): one at a time, busy while out, and after a lost
    // answer the next press asks first.
    WritePath *writes() const { return m_writes; }
    // The look-up of such a write: the record at path read again and handed
    // to judge, which shows what the write changed and says what it found.
    // The rest of the form, typed values included, stays as it is.
    using Judge = std::function<PostInDoubt::Found(const QVariantMap &record)>;
    QCoro::Task<PostInDoubt::Found> lookUpRecord(QString path, Judge judge);
    // One such write: sent by send, looked up by reading path again for judge;
    // true once answered.
    QCoro::Task<bool> writeBeside(WritePath::Send send, QString path, Judge judge, QString fallback);
    // Why the last load failed (the server's message); empty once a record
    // loads, New or a save.
    const QString &loadError() const { return m_lookups->loadError(); }
    // The record asked for could not be read and the form gave way to the
    // error: nothing may be saved or deleted until Retry loads it.
    bool loadFailed() const { return m_loadFailed; }
    // The page waits on its record: the start, or a Retry after a failed load.
    bool awaitingRecord() const { return m_loading || (m_loadFailed && m_loadingRecord); }

    std::optional<qint64> id() const { return m_id; }
    bool isEdit() const { return m_id.has_value(); }
    bool readOnly() const { return m_readOnly; }
    // A create was answered without an id: the record cannot be told apart
    // from a new one, so it stays read-only and sends nothing until New.
    bool savedWithoutId() const { return m_savedWithoutId; }
    // The line beside a read-only record: how to change it from here, or,
    // saved without an id, where it can be changed.
    QString readOnlyHint() const;

    // The record may change at all.
    virtual bool canEdit() const { return true; }
    // The shown record may be deleted; by default while it may change.
    virtual bool canDelete() const { return canEdit(); }
    // Edit is offered only for a read-only record the server knows by its id,
    // and not while a save, delete or load is out.
    bool canUnlock() const
    {
        return m_id.has_value() && m_readOnly && canEdit() && !m_life.busy() && !m_loadingRecord;
    }
    bool entryEnabled() const { return !m_readOnly && canEdit() && !m_loadFailed; }
    // A form whose save does not wait for Edit.
    virtual bool savesWhileReadOnly() const { return false; }
    // Save is offered on a record the user may change now: not on one that
    // is read-only until Edit (unless the form saves without Edit), nor on
    // one saved without an id (it cannot be told apart from a new one), nor
    // after a failed load. Every form's Save asks here, so the rule is one.
    bool saveOffered() const
    {
        return !m_savedWithoutId && !m_loadFailed && (!m_readOnly || savesWhileReadOnly());
    }
    void unlockEdit();

    void onInit() override;
    void onClose() override;

    // Loads the record by its id.
    QCoro::Task<void> loadRecord(qint64 id);
    void newRecord();
    // True when the server took the record.
    QCoro::Task<bool> save();
    QCoro::Task<void> deleteRecord();
    // The failed lookups again, then the record whose load failed.
    QCoro::Task<void> retry();

    // The id in a save's answer: a bare number (or numeric text), else its "id".
    static std::optional<qint64> answeredId(const QVariant &answer);

protected:
    // The form's start-up lookups (its selects' lists).
    virtual QCoro::Task<void> loadLookups();
    // After Retry brought the lookups back: fill what waited on them.
    virtual void lookupsReloaded() {}
    // The record the form opens on (its binding's or its route's); none: new.
    virtual RecordStart startTarget() const { return {}; }
    // The start is about to load id.
    virtual void startsOn(qint64) {}
    // The form's fields from a loaded record (the id is set).
    virtual void applyRecord(const QVariantMap &record) = 0;
    // What a loaded record still asks of the server: the load lasts until it
    // is done; a newer load or New drops it.
    virtual QCoro::Task<void> completeRecord();
    // The record's id in a loaded record.
    virtual std::optional<qint64> recordId(const QVariantMap &record) const;
    // The fields a loaded record has at least one of (camel-case): the
    // form's own (what it sends), its id and its number.
    virtual QStringList recordFields() const;
    // The form's fields back to a new record.
    virtual void clearFields() = 0;
    // The form opens on no record: its defaults for a new one.
    virtual void startNew() {}
    // The path the form opens on when it is named by something else than its id.
    virtual std::optional<QString> startPath() const { return std::nullopt; }
    // The record the form opens on when its route hands it whole: shown as
    // a loaded one, without a request.
    virtual std::optional<QVariantMap> startRecord() const { return std::nullopt; }
    virtual QVariantMap body() const = 0;
    // Where a save goes: the collection for a create (no id), else the record's path.
    virtual QString savePath(std::optional<qint64> id) const;
    // Where a delete goes.
    virtual QString deletePath(qint64 id) const;
    // A save creates the record (else it changes the one on screen).
    virtual bool createsOnSave() const { return !m_id; }
    // The saved record's id in a create's answer.
    virtual std::optional<qint64> savedIdOf(const QVariant &answer) const { return answeredId(answer); }
    // Why the record may not be saved: none when it may.
    virtual std::optional<QString> saveRefusal() const;
    // A typed number field of the form and its label.
    using NumberField = TypedNumberField;
    // The form's typed number fields: a text in one that does not read as a
    // number stops the save with that field's message, before validate (an
    // empty field is validate's business). Never read as 0 or a shorter number.
    virtual QList<NumberField> numberFields() const { return {}; }
    virtual std::optional<QString> validate() const = 0;
    // How a save that stops before its request says why: on the error line.
    virtual void showSaveRefusal(const QString &message, bool /*invalid*/) { setErrorText(message); }
    // Questions before the body goes, asked while the save holds the busy
    // flag; false stops the save without a message.
    virtual QCoro::Task<bool> confirmBeforeSend();
    // A create while an earlier one may have been taken: true to send it.
    // Otherwise the lease is given back. By default the user is asked.
    virtual QCoro::Task<bool> mayCreate(BusyLease &lease);
    // What the step after a save needs, copied before the request.
    virtual QVariant afterSaveInput() const { return {}; }
    // The request that changes a record the server knows: a PUT of the body.
    virtual QCoro::Task<ApiResult<QVariant>> sendChange(qint64 id, QVariantMap payload);
    // A step after a successful save; a failure text, or none.
    virtual QCoro::Task<std::optional<QString>> afterSave(qint64 id, QVariant input);
    // The saved answer, while the form still shows the record it saved.
    virtual void applySaveAnswer(const QVariant &, bool /*created*/) {}
    // A saved record makes way for a new one (read before the request).
    virtual bool newAfterSave(bool /*created*/) const { return false; }
    virtual QCoro::Task<bool> confirmDelete();
    // After the deleted record made way for a new one: a form may close.
    virtual void recordDeleted() {}
    virtual QString savedMessage(bool created) const;
    // A failed save or delete whose answer says nothing of its own.
    virtual QString saveFailedMessage(bool created) const;
    virtual QString deleteFailedMessage() const;
    virtual QString deletedMessage() const;
    // The message of a save refused because the record may not change.
    virtual QString lockedMessage() const;
    // The message of a save refused while the record is read-only.
    virtual QString readOnlyMessage() const;
    // A create that got no answer: what the error line says.
    virtual QString unansweredMessage() const;
    // The id on screen changed (a load, New, a save): a form showing it follows.
    virtual void idShown() {}

    // The draft: the form's own values besides its text fields.
    virtual QVariantMap draftValues() const { return {}; }
    virtual void restoreDraftValues(const QVariantMap &) {}
    virtual void recomputeAfterDraft() {}
    virtual bool draftHasInput() const { return false; }
    // A text field that is no input of a draft (a number box).
    virtual const TextController *draftSkippedField() const { return nullptr; }

    // Loads the record at path; id stands in for an id the record lacks.
    QCoro::Task<void> loadRecordAt(QString path, std::optional<qint64> id);

    RecordLifeCycle &life() { return m_life; }
    const RecordLifeCycle &life() const { return m_life; }
    void setErrorText(const QString &text);
    void clearErrorText() { m_errorText.clear(); }
    void setReadOnly(bool on);
    void notify() { emit changed(); }
    template<typename T>
    void assign(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        notify();
    }

private:
    // answer when it is the record, else the failure a load shows.
    ApiResult<QVariant> recordOrFailure(const QVariant &answer, const QString &path) const;
    // The message of the first number field whose text does not read.
    std::optional<QString> unreadableNumber() const;
    QCoro::Task<void> bootstrap();

    RecordFormKind m_recordKind;
    Clock m_clock;
    FormLookups *m_lookups;
    WritePath *m_writes;
    RecordLifeCycle m_life;
    LatestAnswer m_loads;
    bool m_loading = true;
    bool m_loadingRecord = false;
    bool m_readOnly = false;
    bool m_savedWithoutId = false;
    bool m_loadFailed = false;
    // The load that failed, for Retry.
    std::optional<QString> m_failedPath;
    std::optional<qint64> m_failedId;
    std::optional<qint64> m_id;
    QString m_errorText;
};
