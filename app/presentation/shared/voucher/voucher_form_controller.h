#pragma once

#include "core/async/latest_answer.h"
#include "core/network/api_result.h"
#include "core/navigation/page_controller.h"
#include "presentation/shared/voucher/form_lookups.h"
#include "presentation/shared/voucher/voucher_life_cycle.h"
#include "presentation/widgets/fields/text_controller.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>


// What sets one voucher form apart in its flow: where it lives on the server,
// its voucher type, its permission key and the few ways the forms differ.
struct VoucherFormKind
{
    int regType = 0;                       // VoucherTypes::Code
    QString resource;                      // permission key of save and delete
    QString collection;                    // a create's path
    std::function<QString(qint64)> byId;   // load, change and delete
    // The route arguments that may name the voucher to open, in order.
    QStringList routeKeys{QStringLiteral("number"), QStringLiteral("voucherNo")};
    VoucherLifeCycle::TextArgument textArgument = VoucherLifeCycle::TextArgument::skipped;
    QString logName;                       // names a failed start in the debug log
    // A loaded or saved voucher is read-only until Edit; false: never.
    bool marksReadOnly = true;
    // A saved voucher (open-new off) is read again from the server.
    bool reloadsAfterSave = false;
    // The open-new switch is offered (and starts on); false: a saved
    // voucher always stays on screen.
    bool offersOpenNew = true;
    // With open-new on, a changed voucher makes way for a new one too.
    bool opensNewAfterUpdate = false;

    // A kind with the defaults above.
    static VoucherFormKind of(int regType, const QString &resource, const QString &collection,
                              std::function<QString(qint64)> byId, const QString &logName)
    {
        VoucherFormKind kind;
        kind.regType = regType;
        kind.resource = resource;
        kind.collection = collection;
        kind.byId = std::move(byId);
        kind.logName = logName;
        return kind;
    }
};

// The one flow of every voucher form: start (the binding's number or the
// route's), load by number with the latest answer winning, New, save with its
// create-in-doubt step, delete, print one at a time, the draft kept across a
// forced sign-out, the lookups banner and the open-new switch. A form is a
// kind and the hooks below: its fields, record, body, checks and questions.
class VoucherFormController : public PageController
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    VoucherFormController(VoucherFormKind kind, std::optional<qint64> initialNumber, QObject *parent = nullptr);
    ~VoucherFormController() override;

    const VoucherFormKind &kind() const { return m_kind; }
    std::optional<qint64> initialNumber;

    // The clock of "today" and of the time a save is stamped with.
    void setClock(Clock clock) { m_clock = std::move(clock); }
    QDateTime now() const { return m_clock(); }
    QString today() const;

    // The start (lookups and the first voucher) runs.
    bool loading() const { return m_loading; }
    bool loadingVoucher() const { return m_loadingVoucher; }
    bool saving() const { return m_life.saving(); }
    bool deleting() const { return m_life.deleting(); }
    bool printing() const { return m_printing; }
    // A save or delete runs: navigation, New, Search and Load wait for it.
    bool busy() const { return m_life.busy(); }
    // The voucher on screen: moves on with every load and New.
    VoucherLifeCycle::Ticket shownVoucher() const { return m_life.shown(); }
    bool createInDoubt() const { return m_life.createInDoubt(); }
    QString errorText() const { return m_errorText; }
    // The form's lookups: the server's message when one failed, Retry.
    FormLookups *lookups() const { return m_lookups; }
    // Why the last load by number failed (the server's message); empty once
    // a voucher loads, New or a save. Shown in the lookups' banner.
    const QString &loadError() const { return m_lookups->loadError(); }

    std::optional<qint64> id() const { return m_id; }
    bool isEdit() const { return m_id.has_value(); }
    bool readOnly() const { return m_readOnly; }
    // A create was answered without an id: the voucher cannot be told apart
    // from a new one, so it stays read-only and sends nothing until New.
    bool savedWithoutId() const { return m_savedWithoutId; }
    bool openNewAfterSave() const { return m_life.openNewAfterSave(); }
    TextController *numberController() const { return m_number; }

    // The voucher may change at all (not locked, still pending, ...).
    virtual bool canEdit() const { return true; }
    // The shown voucher may be deleted; by default while it may change.
    virtual bool canDelete() const { return canEdit(); }
    // Edit is offered only for a read-only voucher the server knows by its id.
    // Not while a save, delete or load is out: its answer would overwrite
    // what the user starts typing.
    bool canUnlock() const
    {
        return m_id.has_value() && m_readOnly && canEdit() && !m_life.busy() && !m_loadingVoucher;
    }
    bool entryEnabled() const { return !m_readOnly && canEdit(); }
    // A form whose save does not wait for Edit (the transfer request).
    virtual bool savesWhileReadOnly() const { return false; }

    void setOpenNewAfterSave(bool on);
    void unlockEdit();

    void onInit() override;
    void onClose() override;

    // Loads the number typed in the number box.
    QCoro::Task<void> loadVoucher();
    // Loads a voucher by its number (Previous, Next, a search's pick).
    QCoro::Task<void> loadVoucherNumber(qint64 number);
    void newVoucher();
    // True when the server took the voucher.
    QCoro::Task<bool> save();
    QCoro::Task<void> deleteRecord();
    // Runs a print or export; a press while one runs does nothing.
    QCoro::Task<void> runPrint(std::function<QCoro::Task<void>()> job);

    // The id in a save's answer: a bare number (or numeric text), else its "id".
    static std::optional<qint64> answeredId(const QVariant &answer);

protected:
    // The form's start-up lookups (its selects' lists).
    virtual QCoro::Task<void> loadLookups();
    // After Retry brought the lookups back: fill what waited on them.
    virtual void lookupsReloaded() {}
    // The form's fields from a loaded record (the id and number are set).
    virtual void applyRecord(const QVariantMap &record) = 0;
    // What a loaded record still asks of the server (a name, a missing list
    // entry): the load lasts until it is done; a newer load or New drops it.
    virtual QCoro::Task<void> completeRecord();
    // The voucher's id in a loaded record.
    virtual std::optional<qint64> recordId(const QVariantMap &record) const;
    // The form's fields back to a new voucher.
    virtual void clearFields() = 0;
    // The form opens on no voucher: its defaults for a new one.
    virtual void startNew() {}
    // The path of the voucher the form opens on when its route names it by
    // something else than its number (one of its lines); none: the number.
    virtual std::optional<QString> startPath() const { return std::nullopt; }
    // The record the form opens on when its route hands it whole: shown as
    // a loaded one, without a request. None: the path or number above.
    virtual std::optional<QVariantMap> startRecord() const { return std::nullopt; }
    virtual QVariantMap body() const = 0;
    // Where a save goes: the collection for a create (no id), else the
    // voucher's path. A form whose path follows its fields says so here.
    virtual QString savePath(std::optional<qint64> id) const;
    // Why the voucher may not be saved: none when it may.
    virtual std::optional<QString> saveRefusal() const;
    // A typed number field of the form and its label.
    struct NumberField
    {
        QString label;
        QPointer<TextController> text;
    };
    // The form's typed number fields: a text in one that does not read as a
    // number stops the save with that field's message, before validate (an
    // empty field is validate's business). Never read as 0 or a shorter number.
    virtual QList<NumberField> numberFields() const { return {}; }
    virtual std::optional<QString> validate() const = 0;
    // How a save that stops before its request says why: on the error line.
    // invalid: validate's message, else saveRefusal's.
    virtual void showSaveRefusal(const QString &message, bool /*invalid*/) { setErrorText(message); }
    // Questions before the body goes (duplicates, warnings), asked while the
    // save holds the busy flag; false stops the save without a message.
    virtual QCoro::Task<bool> confirmBeforeSend();
    // What the step after a save needs, copied before the request: the form
    // may show another voucher by the time the answer comes.
    virtual QVariant afterSaveInput() const { return {}; }
    // The request that changes a voucher the server knows: a PUT of the body
    // to its path, unless the form's change goes another way.
    virtual QCoro::Task<ApiResult<QVariant>> sendChange(qint64 id, QVariantMap payload);
    // A step after a successful save; a failure text, or none.
    virtual QCoro::Task<std::optional<QString>> afterSave(qint64 id, QVariant input);
    // The saved answer, while the form still shows the voucher it saved.
    virtual void applySaveAnswer(const QVariant &, bool /*created*/) {}
    virtual QCoro::Task<bool> confirmDelete();
    virtual QString savedMessage(bool created) const;
    virtual QString deletedMessage() const;
    // The message of a save refused because the voucher may not change.
    virtual QString lockedMessage() const;

    // The draft: the form's own values besides its text fields, put back on
    // a new voucher, then the figures that follow from them.
    virtual QVariantMap draftValues() const { return {}; }
    virtual void restoreDraftValues(const QVariantMap &) {}
    virtual void recomputeAfterDraft() {}
    // Input outside the text fields (lines added) that makes a draft worth keeping.
    virtual bool draftHasInput() const { return false; }

    void setErrorText(const QString &text);
    void clearErrorText() { m_errorText.clear(); }
    void setReadOnly(bool on);
    void notify() { emit changed(); }
    // Sets a field and tells the page, unless it holds that value already.
    template<typename T>
    void assign(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        notify();
    }

private:
    QCoro::Task<void> bootstrap();
    // Loads the voucher at path; number stands in for an id the record lacks.
    QCoro::Task<void> loadVoucherAt(QString path, std::optional<qint64> number);
    // After the search a doubtful create offered: the chosen voucher, if any.
    void openFound(std::optional<qint64> id);
    // The message of the first number field whose text does not read.
    std::optional<QString> unreadableNumber() const;

    VoucherFormKind m_kind;
    Clock m_clock;
    FormLookups *m_lookups;
    QPointer<TextController> m_number;
    VoucherLifeCycle m_life;
    LatestAnswer m_loads;
    bool m_loading = true;
    bool m_loadingVoucher = false;
    bool m_printing = false;
    bool m_readOnly = false;
    bool m_savedWithoutId = false;
    std::optional<qint64> m_id;
    QString m_errorText;
};
