/*
 * Drives a form that edits one server record from opening to deletion, while derived forms supply
 * fields, request body and messages through virtual hooks. onInit starts bootstrap, which waits
 * for the lookups, chooses the first record and then restores a draft; loads by id or path end in
 * loadRecordAt. Two guards are shared: m_loads tells an outdated load answer from the newest, and
 * m_life holds the busy state, the create in doubt and the ticket of the record on screen. The
 * form can be destroyed while a coroutine waits, so a QPointer is tested before members are
 * touched again.
 */
#include "presentation/shared/record/record_form_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/voucher/voucher_draft.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/typed_number.h"
#include "presentation/widgets/utils.h"

#include <QDebug>
#include <QPushButton>

#include <algorithm>
#include <exception>

// The lookups receive a callback because loadLookups is virtual: called directly in this
// constructor, it would reach the empty version of this class and not the derived form's override.
RecordFormController::RecordFormController(RecordFormKind kind, QObject *parent)
    : PageController(parent)
    , m_recordKind(std::move(kind))
    , m_clock([] { return QDateTime::currentDateTime(); })
    , m_lookups(new FormLookups([this] { return loadLookups(); }, this))
    , m_writes(new WritePath(this))
    , m_life(false)
{
    connect(m_writes, &WritePath::changed, this, &RecordFormController::changed);
    // The hook runs before the signal, so listeners of changed see what the form filled in from
    // the new lists.
    connect(m_lookups, &FormLookups::reloaded, this, [this] {
        lookupsReloaded();
        emit changed();
    });
}

RecordFormController::~RecordFormController() = default;

QString RecordFormController::today() const
{
    return CalendarPrefs::toApiDate(m_clock().date());
}

void RecordFormController::unlockEdit()
{
    // Only the flag changes: the fields keep the values they show and nothing is fetched again.
    if (!canUnlock())
        return;
    m_readOnly = false;
    emit changed();
}

void RecordFormController::setErrorText(const QString &text)
{
    m_errorText = text;
    emit changed();
}

void RecordFormController::setReadOnly(bool on)
{
    // Goes through assign, so setting the value it already has emits nothing.
    assign(m_readOnly, on);
}

void RecordFormController::onInit()
{
    PageController::onInit();
    // The draft is attached before bootstrap is started, because a QCoro task runs at once up to
    // its first real wait and bootstrap ends by restoring the draft.
    VoucherDraft::attach(this, {.isNewEntry = [this] { return entryEnabled() && !isEdit() && !m_savedWithoutId; },
                                .values = [this] { return draftValues(); },
                                .hasInput = [this] { return draftHasInput(); },
                                .prepare =
                                    [this](const QVariantMap &values) {
                                        // Draft values belong to a new entry. A form that shows a
                                        // stored record is emptied first, otherwise the restored
                                        // values would be saved as a change to that record.
                                        if (isEdit() || m_savedWithoutId)
                                            newRecord();
                                        restoreDraftValues(values);
                                    },
                                .recompute = [this] { recomputeAfterDraft(); },
                                .numberField = draftSkippedField()});
    // Nobody awaits this task, so bootstrap has to turn exceptions into error text itself.
    fireAndForget(bootstrap());
}

void RecordFormController::onClose()
{
    // Text fields are the page's to dispose of once it goes.
    const QList<TextController *> texts = findChildren<TextController *>(Qt::FindDirectChildrenOnly);
    // Deletion waits for the event loop, so widgets still using a field during this call do not
    // lose it under their hands. Fields owned by nested objects are not direct children and stay
    // with their owners.
    for (TextController *field : texts)
        field->deleteLater();
    PageController::onClose();
}

QCoro::Task<void> RecordFormController::loadLookups()
{
    co_return;
}

QCoro::Task<void> RecordFormController::bootstrap()
{
    QPointer<RecordFormController> self(this);
    m_loading = true;
    m_errorText.clear();
    emit changed();
    try {
        // The record waits for the lists, so applyRecord and startNew run after this step.
        QCoro::Task<void> loadingLookups = m_lookups->load();
        co_await std::move(loadingLookups);
        if (!self)
            co_return;
        // The sources have a fixed rank: a whole record, then a path, then a failed argument, then
        // an id. A failure is thus ignored when the form has a record or path of its own. No id,
        // or an id of 0, opens a new form; an id of 7 loads record 7.
        const RecordStart start = startTarget();
        if (const std::optional<QVariantMap> record = startRecord()) {
            // A record handed over whole bypasses loadRecordAt, so its bookkeeping is repeated
            // here. The id and the read-only flag are set before applyRecord, which may read them.
            // completeRecord is not run on this way in.
            m_life.moveOn();
            m_id = recordId(*record);
            idShown();
            m_readOnly = m_recordKind.marksReadOnly;
            applyRecord(*record);
        } else if (const std::optional<QString> path = startPath()) {
            // A path carries no number to fall back on, so the id can come from the loaded record
            // alone.
            QCoro::Task<void> opening = loadRecordAt(*path, std::nullopt);
            co_await std::move(opening);
        } else if (start.failed()) {
            // An unusable argument still gives a new form, with the reason on its error line.
            m_errorText = start.failure;
            startNew();
        } else if (!start.id || *start.id < 1) {
            startNew();
        } else {
            startsOn(*start.id);
            QCoro::Task<void> opening = loadRecord(*start.id);
            co_await std::move(opening);
        }
    } catch (const std::exception &error) {
        // The exception may arrive after the form is gone, and the lines below use its members.
        if (!self)
            co_return;
        const QString text = QString::fromUtf8(error.what());
        qDebug().noquote() << m_recordKind.logName + QStringLiteral(" bootstrap failed: ") + text;
        m_errorText = text;
    }
    if (!self)
        co_return;
    // Also reached after a caught exception. Restored any earlier, the draft would be overwritten
    // by applyRecord or startNew; m_loading stays true until the values are in place.
    VoucherDraft::restore(this);
    m_loading = false;
    emit changed();
}

std::optional<qint64> RecordFormController::recordId(const QVariantMap &record) const
{
    static const QStringList keys{QStringLiteral("id"), QStringLiteral("number")};
    return systemInt(systemFirstPresent(record, keys));
}

QStringList RecordFormController::recordFields() const
{
    // The names come from what the form would send, so a field added to body() is recognised
    // without a change here. body() is therefore called before a loaded record is applied and must
    // work on a form that is still empty.
    QStringList fields = systemNormalizeMap(body()).keys();
    fields << QStringLiteral("id") << QStringLiteral("number");
    return fields;
}

ApiResult<QVariant> RecordFormController::recordOrFailure(const QVariant &answer, const QString &path) const
{
    const QVariantMap record = ServerConnection::system()->asMap(answer);
    const QStringList fields = recordFields();
    // One known field is enough, so a partial record passes. For a form that sends name and
    // amount, an answer holding just name is accepted, while one holding just message is turned
    // into a failure.
    if (std::any_of(fields.cbegin(), fields.cend(), [&record](const QString &field) { return record.contains(field); }))
        return answer;
    // An error object sent with a success status keeps its words.
    const std::optional<QString> message = answer.typeId() == QMetaType::QVariantMap
        ? ErrorResponse::_extractMessageFromMap(answer.toMap())
        : std::nullopt;
    return ErrorResponse::withMessage(message.value_or(AppLocalizations::of().netMalformedReply()), std::nullopt, path);
}

QCoro::Task<void> RecordFormController::completeRecord()
{
    co_return;
}

QCoro::Task<void> RecordFormController::loadRecord(qint64 id)
{
    // The id is used twice: to build the path, and as the number that stands in when the record
    // brings none.
    QCoro::Task<void> loading = loadRecordAt(m_recordKind.byId(id), id);
    co_await std::move(loading);
}

QCoro::Task<void> RecordFormController::loadRecordAt(QString path, std::optional<qint64> number)
{
    // The record being saved or deleted stays until the server answers.
    if (m_life.busy())
        co_return;
    QPointer<RecordFormController> self(this);
    // Taken before the request leaves. If load A is followed by load B, A's answer finds its
    // ticket outdated and is dropped whole, and m_loadingRecord is left for B to clear.
    const LatestAnswer::Ticket ticket = m_loads.next();
    m_loadingRecord = true;
    m_errorText.clear();
    m_lookups->setLoadError({});
    emit changed();
    // The coroutine keeps its own share, so the repository survives the wait and the answer is
    // read by the one that fetched it.
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    QCoro::Task<ApiResult<QVariant>> request = repository->get(path);
    const ApiResult<QVariant> answer = co_await std::move(request);
    // A newer load, or New, answers for this one.
    if (!self || !m_loads.isLatest(ticket))
        co_return;
    // JSON that is not the record (a number, a list, an error object) fails
    // the load as an error does: a save would write a blank form over it.
    const ApiResult<QVariant> result = answer.isFailure() ? answer : recordOrFailure(answer.value(), path);
    // m_id and the shown ticket are not touched on failure, since the former record was never
    // replaced.
    if (result.isFailure()) {
        m_loadingRecord = false;
        if (!m_recordKind.keepsRecordOnFailedLoad) {
            // What is on screen is not the record asked for: a save now
            // would write a blank form over it, or make a second one.
            m_loadFailed = true;
            // retry repeats this same request. Path and number are kept together because the
            // number may be the only id the record gets.
            m_failedPath = path;
            m_failedId = number;
        }
        idShown();
        m_lookups->setLoadError(result.error().messageOr(QStringLiteral("Error")));
        emit changed();
        co_return;
    }
    // The shown ticket moves on, so a save that was already out when this record arrived will not
    // write its outcome onto it. From here to applyRecord there is no wait, so no other code sees
    // the state half switched.
    m_life.moveOn();
    m_loadFailed = false;
    m_failedPath.reset();
    m_failedId.reset();
    const QVariantMap record = repository->asMap(result.value());
    m_id = recordId(record);
    if (!m_id)
        m_id = number;
    m_savedWithoutId = false;
    idShown();
    m_readOnly = m_recordKind.marksReadOnly;
    applyRecord(record);
    // m_loadingRecord stays true during this step, which keeps canUnlock from allowing Edit until
    // the record is complete. The ticket is tested again afterwards because New or another load
    // may have come in between.
    QCoro::Task<void> completing = completeRecord();
    co_await std::move(completing);
    if (!self || !m_loads.isLatest(ticket))
        co_return;
    m_loadingRecord = false;
    emit changed();
}

QCoro::Task<PostInDoubt::Found> RecordFormController::lookUpRecord(QString path, Judge judge)
{
    QPointer<RecordFormController> self(this);
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    QCoro::Task<ApiResult<QVariant>> reading = repository->get(path);
    const ApiResult<QVariant> read = co_await std::move(reading);
    // A failed read needs nothing from the form and is judged first. The judge does work on the
    // form, so a form that has gone gives unknown instead.
    if (read.isFailure())
        co_return PostInDoubt::lookUpFailed(read.error());
    if (!self)
        co_return PostInDoubt::Found::unknown;
    co_return judge(repository->asMap(read.value()));
}

QCoro::Task<bool> RecordFormController::writeBeside(WritePath::Send send, QString path, Judge judge,
                                                   QString fallback)
{
    WritePath::Write write;
    write.send = std::move(send);
    // The path is the form's own: its look-up never outlives the form.
    write.lookUp = [this, path, judge] { return lookUpRecord(path, judge); };
    write.fallback = std::move(fallback);
    QCoro::Task<std::optional<QVariant>> sending = m_writes->runShown(std::move(write));
    const std::optional<QVariant> answer = co_await std::move(sending);
    // Any value counts as answered, even a null QVariant; an empty optional alone gives false.
    co_return answer.has_value();
}

QCoro::Task<void> RecordFormController::retry()
{
    if (m_life.busy())
        co_return;
    QPointer<RecordFormController> self(this);
    if (!m_lookups->error().isEmpty()) {
        QCoro::Task<void> lists = m_lookups->reload();
        co_await std::move(lists);
        if (!self)
            co_return;
    }
    // Read after the wait on the lists, because New may have cleared it meanwhile. The record is
    // tried again even if the lists failed once more; without a failed load, the lists were all
    // there was to repeat.
    if (!m_failedPath)
        co_return;
    const QString path = *m_failedPath;
    const std::optional<qint64> number = m_failedId;
    QCoro::Task<void> loading = loadRecordAt(path, number);
    co_await std::move(loading);
}

void RecordFormController::newRecord()
{
    if (m_life.busy())
        return;
    // A load still on its way no longer belongs on the form.
    m_loads.invalidate();
    // Tickets taken for the former record no longer match, so a late outcome is kept off the empty
    // form.
    m_life.moveOn();
    m_loadingRecord = false;
    m_loadFailed = false;
    m_failedPath.reset();
    m_failedId.reset();
    m_id.reset();
    m_savedWithoutId = false;
    m_readOnly = false;
    idShown();
    m_errorText.clear();
    m_lookups->setLoadError({});
    // Runs after the id and flags are reset, so an override already sees a new record. startNew is
    // not called here: what a form needs after New must come from clearFields.
    clearFields();
    emit changed();
}

QString RecordFormController::savePath(std::optional<qint64> id) const
{
    return id ? m_recordKind.byId(*id) : m_recordKind.collection;
}

QString RecordFormController::deletePath(qint64 id) const
{
    return m_recordKind.byId(id);
}

std::optional<QString> RecordFormController::saveRefusal() const
{
    // The order decides which reason is shown. A record saved without an id is read-only as well,
    // so it has to be tested before the general read-only check or its own hint would never
    // appear.
    if (m_loadFailed)
        return loadError();
    if (m_savedWithoutId)
        return readOnlyHint();
    if (!canEdit())
        return lockedMessage();
    if (m_readOnly)
        return readOnlyMessage();
    return std::nullopt;
}

QCoro::Task<bool> RecordFormController::confirmBeforeSend()
{
    co_return true;
}

QCoro::Task<bool> RecordFormController::mayCreate(BusyLease &lease)
{
    // An earlier create may have reached the server although its answer was lost, and sending
    // again could make a second record. Without such a doubt there is no question.
    if (!m_life.createInDoubt())
        co_return true;
    QPointer<RecordFormController> self(this);
    const AppLocalizations &loc = AppLocalizations::of();
    auto *dialog = new ConfirmDialog(loc.voucherSaveAgainTitle(), loc.postUnanswered());
    dialog->setObjectName(QStringLiteral("unansweredCreateDialog"));
    dialog->confirmButton()->setText(loc.voucherSaveAgain());
    QCoro::Task<bool> asked = systemConfirm(dialog);
    const bool again = co_await std::move(asked);
    if (!self)
        co_return false;
    if (again) {
        // The user accepted the risk for this one send; a new failure is judged afresh by
        // noteSaveFailure.
        m_life.clearDoubt();
        co_return true;
    }
    // Not sent: the doubt stays until the user looked or confirmed.
    lease.release();
    co_return false;
}

// The payload is taken by value because a coroutine that kept a reference could outlive the
// caller's map.
QCoro::Task<ApiResult<QVariant>> RecordFormController::sendChange(qint64 id, QVariantMap payload)
{
    const QString path = savePath(id);
    QCoro::Task<ApiResult<QVariant>> request = ServerConnection::system()->put(path, payload);
    ApiResult<QVariant> result = co_await std::move(request);
    co_return result;
}

QCoro::Task<std::optional<QString>> RecordFormController::afterSave(qint64, QVariant)
{
    // No text means the step did not fail, so a form without such a step needs no override.
    co_return std::nullopt;
}

QCoro::Task<bool> RecordFormController::confirmDelete()
{
    const AppLocalizations &loc = AppLocalizations::of();
    QCoro::Task<bool> asked = systemConfirm(loc.confirm(), loc.sysConfirmDelete());
    const bool yes = co_await std::move(asked);
    co_return yes;
}

QString RecordFormController::savedMessage(bool created) const
{
    const AppLocalizations &loc = AppLocalizations::of();
    return created ? loc.homeCreated() : loc.infoUpdated();
}

QString RecordFormController::saveFailedMessage(bool) const
{
    return AppLocalizations::of().homeCreateFailed();
}

QString RecordFormController::deleteFailedMessage() const
{
    return AppLocalizations::of().homeCreateFailed();
}

QString RecordFormController::deletedMessage() const
{
    return AppLocalizations::of().sysCcDeleteSuccess();
}

QString RecordFormController::lockedMessage() const
{
    // Follows readOnlyMessage, so a form overriding that one changes both texts.
    return readOnlyMessage();
}

QString RecordFormController::readOnlyMessage() const
{
    return AppLocalizations::of().bkReadonly();
}

QString RecordFormController::readOnlyHint() const
{
    // No Edit is offered for it: it cannot be told from a new record.
    return m_savedWithoutId ? AppLocalizations::of().savedWithoutIdHint() : AppLocalizations::of().bkReadonly();
}

QString RecordFormController::unansweredMessage() const
{
    return AppLocalizations::of().postUnanswered();
}

std::optional<qint64> RecordFormController::answeredId(const QVariant &answer)
{
    // Both 42 and the text "42" give 42, and an object with an id of 42 gives the same. A text
    // such as "ok" gives none and is stopped before the attempt to read it as an object.
    if (const std::optional<qint64> bare = systemInt(answer))
        return bare;
    if (answer.typeId() == QMetaType::QString)
        return std::nullopt;
    return systemInt(ServerConnection::system()->asMap(answer).value(QStringLiteral("id")));
}

std::optional<QString> RecordFormController::unreadableNumber() const
{
    return unreadableNumberRefusal(numberFields());
}

QCoro::Task<bool> RecordFormController::save()
{
    if (m_life.busy())
        co_return false;
    // The checks run from whether the record may be saved at all to what was typed. The flag
    // passed along tells them apart: false for a record that may not be saved, true for input the
    // user can correct.
    if (const std::optional<QString> refusal = saveRefusal()) {
        showSaveRefusal(*refusal, false);
        co_return false;
    }
    if (const std::optional<QString> unreadable = unreadableNumber()) {
        showSaveRefusal(*unreadable, true);
        co_return false;
    }
    if (const std::optional<QString> missing = validate()) {
        showSaveRefusal(*missing, true);
        co_return false;
    }
    // A figure beyond what a double holds whole goes back only as its digits.
    if (const std::optional<QString> rounded = figureNotSentWholeRefusal(numberFields(), [this] { return body(); })) {
        showSaveRefusal(*rounded, true);
        co_return false;
    }
    QPointer<RecordFormController> self(this);
    // Held until the step after the save is done too: a second press in
    // between would send the record again.
    auto lease = m_life.takeSave(this, [this] { emit changed(); });
    if (!lease)
        co_return false;
    // Asked while the lease is held, so a second press during the question is turned away as busy.
    QCoro::Task<bool> questions = confirmBeforeSend();
    const bool go = co_await std::move(questions);
    if (!self || !go)
        co_return false;
    // Decided once and kept: m_id may change during the waits below, and the messages have to
    // describe the request that was really sent.
    const bool created = createsOnSave();
    if (created) {
        QCoro::Task<bool> asked = mayCreate(*lease);
        const bool send = co_await std::move(asked);
        if (!self || !send)
            co_return false;
    }
    m_errorText.clear();
    m_lookups->setLoadError({});
    emit changed();
    // Ticket, follow-up, body and step input are all copied after the last question and before the
    // request. What is typed or loaded during the wait cannot alter what this save sends or hands
    // to afterSave.
    const RecordLifeCycle::Ticket ticket = m_life.shown();
    const bool openNew = newAfterSave(created);
    const QVariantMap payload = body();
    const QVariant stepInput = afterSaveInput();
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    // The fallback of 0 is for a form that overrides createsOnSave to send a change while m_id is
    // empty; its sendChange must not take that 0 for a real id.
    QCoro::Task<ApiResult<QVariant>> request =
        created ? repository->post(savePath(std::nullopt), payload) : sendChange(m_id.value_or(0), payload);
    const ApiResult<QVariant> result = co_await std::move(request);
    if (!self)
        co_return false;
    if (result.isFailure()) {
        lease->release();
        // noteSaveFailure tells whether the create may have been taken despite the failure. The
        // user then reads that no answer came, not that the save failed.
        const QString failure = m_life.noteSaveFailure(created, result.error())
                                    ? unansweredMessage()
                                    : result.error().messageOr(saveFailedMessage(created));
        // The error line belongs to the record on screen. If another one is shown by now, the
        // failure is told in a snack bar.
        if (m_life.stillShows(ticket))
            setErrorText(failure);
        else
            Utils::showSnackBar(failure, SnackBarType::error);
        co_return false;
    }
    std::optional<qint64> savedId = m_id;
    if (created)
        savedId = savedIdOf(result.value());
    std::optional<QString> stepFailure;
    // The step needs an id to work on, so it is skipped for a create answered without one.
    if (savedId) {
        QCoro::Task<std::optional<QString>> step = afterSave(*savedId, stepInput);
        stepFailure = co_await std::move(step);
        // The server took the record even though the form is gone, so the caller still gets true.
        if (!self)
            co_return true;
    }
    // newRecord and loadRecordAt turn back while the form is busy, so the lease has to be given up
    // before either is called below.
    lease->release();
    const QString done = savedMessage(created);
    // The save stands even when the step after it failed, so the line says both, for instance
    // "Saved. Upload failed".
    const QString failureLine = stepFailure ? done + QStringLiteral(". ") + *stepFailure : QString();
    // The answer belongs to the record it saved; the form shows another now.
    if (!m_life.stillShows(ticket)) {
        Utils::showSnackBar(stepFailure ? failureLine : done, stepFailure ? SnackBarType::error : SnackBarType::success);
        co_return true;
    }
    if (!stepFailure)
        Utils::showSnackBar(done, SnackBarType::success);
    // Runs before m_id is updated: after an ordinary create, an override still finds id() empty
    // here.
    applySaveAnswer(result.value(), created);
    if (openNew) {
        // The fresh form has no error line, so the failed step speaks here.
        if (stepFailure)
            Utils::showSnackBar(failureLine, SnackBarType::error);
        newRecord();
        co_return true;
    }
    if (stepFailure)
        m_errorText = failureLine;
    if (created && !savedId) {
        // Without an id the record cannot be changed again: it stays
        // read-only and offers no Edit, so a second save cannot create it twice.
        m_savedWithoutId = true;
        m_readOnly = true;
        emit changed();
        co_return true;
    }
    m_id = savedId;
    idShown();
    m_readOnly = m_recordKind.marksReadOnly;
    // Emitted before the reload, so the page shows the saved state while the request is out.
    emit changed();
    if (m_recordKind.reloadsAfterSave && savedId) {
        // A failed reload leaves the id: the next save changes this record.
        QCoro::Task<void> reading = loadRecordAt(m_recordKind.byId(*savedId), savedId);
        co_await std::move(reading);
    }
    co_return true;
}

QCoro::Task<void> RecordFormController::deleteRecord()
{
    // After a failed load m_id may still name the former record, which is no longer what the form
    // shows, so m_loadFailed blocks the delete too.
    if (!m_id || !canDelete() || m_life.busy() || m_loadFailed)
        co_return;
    QPointer<RecordFormController> self(this);
    auto lease = m_life.takeDelete(this, [this] { emit changed(); });
    if (!lease)
        co_return;
    // Fixed before the question, so the request names the record Delete was pressed on.
    const qint64 id = *m_id;
    QCoro::Task<bool> asked = confirmDelete();
    const bool confirmed = co_await std::move(asked);
    if (!self || !confirmed)
        co_return;
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    const QString path = deletePath(id);
    const RecordLifeCycle::Ticket ticket = m_life.shown();
    QCoro::Task<ApiResult<QVariant>> request = repository->delete_(path);
    const ApiResult<QVariant> result = co_await std::move(request);
    if (!self)
        co_return;
    // Must come before newRecord, which does nothing while the form is busy.
    lease->release();
    if (result.isFailure()) {
        // The form is left as it was, so the record stays on screen and can be deleted again.
        Utils::showSnackBar(result.error().messageOr(deleteFailedMessage()), SnackBarType::error);
        co_return;
    }
    Utils::showSnackBar(deletedMessage(), SnackBarType::success);
    // If the form has moved on to another record, that one is left alone. recordDeleted comes
    // after newRecord, so an override finds the form already empty.
    if (m_life.stillShows(ticket)) {
        newRecord();
        recordDeleted();
    }
}
