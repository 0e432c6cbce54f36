#include "presentation/shared/voucher/voucher_form_controller.h"

#include "core/async/busy_lease.h"
#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/drafts/voucher_draft.h"
#include "presentation/shared/exchange/exchange_scope.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/typed_number.h"
#include "presentation/widgets/utils.h"

#include <QDebug>

#include <exception>

VoucherFormController::VoucherFormController(VoucherFormKind kind, std::optional<qint64> initial, QObject *parent)
    : PageController(parent)
    , initialNumber(initial)
    , m_kind(std::move(kind))
    , m_clock([] { return QDateTime::currentDateTime(); })
    , m_lookups(new FormLookups([this] { return loadLookups(); }, this))
    , m_number(new TextController(this))
    , m_life(m_kind.offersOpenNew)
{
    connect(m_lookups, &FormLookups::reloaded, this, [this] {
        lookupsReloaded();
        emit changed();
    });
}

VoucherFormController::~VoucherFormController() = default;

QString VoucherFormController::today() const
{
    return CalendarPrefs::toApiDate(m_clock().date());
}

void VoucherFormController::setOpenNewAfterSave(bool on)
{
    if (!m_kind.offersOpenNew)
        return;
    if (m_life.setOpenNewAfterSave(on))
        emit changed();
}

void VoucherFormController::unlockEdit()
{
    if (!canUnlock())
        return;
    m_readOnly = false;
    emit changed();
}

void VoucherFormController::setErrorText(const QString &text)
{
    m_errorText = text;
    emit changed();
}

void VoucherFormController::setReadOnly(bool on)
{
    assign(m_readOnly, on);
}

void VoucherFormController::onInit()
{
    PageController::onInit();
    VoucherDraft::attach(this, {.isNewEntry = [this] { return entryEnabled() && !isEdit() && !m_savedWithoutId; },
                                .values = [this] { return draftValues(); },
                                .hasInput = [this] { return draftHasInput(); },
                                .prepare =
                                    [this](const QVariantMap &values) {
                                        if (isEdit() || m_savedWithoutId)
                                            newVoucher();
                                        restoreDraftValues(values);
                                    },
                                .recompute = [this] { recomputeAfterDraft(); },
                                .numberField = m_number});
    fireAndForget(bootstrap());
}

void VoucherFormController::onClose()
{
    // Text fields are the page's to dispose of once it goes.
    const QList<TextController *> texts = findChildren<TextController *>(Qt::FindDirectChildrenOnly);
    for (TextController *field : texts)
        field->deleteLater();
    PageController::onClose();
}

QCoro::Task<void> VoucherFormController::loadLookups()
{
    co_return;
}

QCoro::Task<void> VoucherFormController::bootstrap()
{
    QPointer<VoucherFormController> self(this);
    m_loading = true;
    m_errorText.clear();
    emit changed();
    try {
        QCoro::Task<void> loadingLookups = m_lookups->load();
        co_await std::move(loadingLookups);
        if (!self)
            co_return;
        const VoucherStart start = VoucherLifeCycle::startNumber(initialNumber, m_kind.routeKeys, m_kind.textArgument);
        if (const std::optional<QVariantMap> record = startRecord()) {
            m_life.moveOn();
            m_id = recordId(*record);
            if (m_number && m_id)
                m_number->setText(QString::number(*m_id));
            m_readOnly = m_kind.marksReadOnly;
            applyRecord(*record);
        } else if (const std::optional<QString> path = startPath()) {
            QCoro::Task<void> opening = loadVoucherAt(*path, std::nullopt);
            co_await std::move(opening);
        } else if (start.failed()) {
            m_errorText = start.failure;
            startNew();
        } else if (!start.number || *start.number < 1) {
            startNew();
        } else {
            m_number->setText(QString::number(*start.number));
            QCoro::Task<void> opening = loadVoucherNumber(*start.number);
            co_await std::move(opening);
        }
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        const QString text = QString::fromUtf8(error.what());
        qDebug().noquote() << m_kind.logName + QStringLiteral(" bootstrap failed: ") + text;
        m_errorText = text;
    }
    if (!self)
        co_return;
    VoucherDraft::restore(this);
    m_loading = false;
    emit changed();
}

std::optional<qint64> VoucherFormController::recordId(const QVariantMap &record) const
{
    static const QStringList keys{QStringLiteral("id"), QStringLiteral("number")};
    return systemInt(systemFirstPresent(record, keys));
}

QCoro::Task<void> VoucherFormController::completeRecord()
{
    co_return;
}

QCoro::Task<void> VoucherFormController::loadVoucher()
{
    const std::optional<qint64> number = systemInt(m_number ? m_number->text().trimmed() : QString());
    if (!number || *number <= 0) {
        Utils::showSnackBar(AppLocalizations::of().bkEnterVoucherNo(), SnackBarType::info);
        co_return;
    }
    QCoro::Task<void> loading = loadVoucherNumber(*number);
    co_await std::move(loading);
}

QCoro::Task<void> VoucherFormController::loadVoucherNumber(qint64 number)
{
    QCoro::Task<void> loading = loadVoucherAt(m_kind.byId(number), number);
    co_await std::move(loading);
}

QCoro::Task<void> VoucherFormController::loadVoucherAt(QString path, std::optional<qint64> number)
{
    // The voucher being saved or deleted stays until the server answers.
    if (m_life.busy())
        co_return;
    QPointer<VoucherFormController> self(this);
    const LatestAnswer::Ticket ticket = m_loads.next();
    m_loadingVoucher = true;
    m_errorText.clear();
    m_lookups->setLoadError({});
    emit changed();
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    QCoro::Task<ApiResult<QVariant>> request = repository->get(path);
    const ApiResult<QVariant> result = co_await std::move(request);
    // A newer load, or New, answers for this one.
    if (!self || !m_loads.isLatest(ticket))
        co_return;
    if (result.isFailure()) {
        m_loadingVoucher = false;
        // The box names the voucher on screen, or none: a number that did not
        // load would read as the voucher a Save changes.
        if (m_number) {
            if (m_id && !m_savedWithoutId)
                m_number->setText(QString::number(*m_id));
            else
                m_number->clear();
        }
        m_lookups->setLoadError(result.error().messageOr(QStringLiteral("Error")));
        emit changed();
        co_return;
    }
    m_life.moveOn();
    const QVariantMap record = repository->asMap(result.value());
    m_id = recordId(record);
    if (!m_id)
        m_id = number;
    m_savedWithoutId = false;
    if (m_number && m_id)
        m_number->setText(QString::number(*m_id));
    m_readOnly = m_kind.marksReadOnly;
    applyRecord(record);
    QCoro::Task<void> completing = completeRecord();
    co_await std::move(completing);
    if (!self || !m_loads.isLatest(ticket))
        co_return;
    m_loadingVoucher = false;
    emit changed();
}

void VoucherFormController::newVoucher()
{
    if (m_life.busy())
        return;
    // A load still on its way no longer belongs on the form.
    m_loads.invalidate();
    m_life.moveOn();
    m_loadingVoucher = false;
    m_id.reset();
    m_savedWithoutId = false;
    m_readOnly = false;
    if (m_number)
        m_number->clear();
    m_errorText.clear();
    m_lookups->setLoadError({});
    clearFields();
    emit changed();
}

QString VoucherFormController::savePath(std::optional<qint64> id) const
{
    return id ? m_kind.byId(*id) : m_kind.collection;
}

std::optional<QString> VoucherFormController::saveRefusal() const
{
    const AppLocalizations &loc = AppLocalizations::of();
    if (m_savedWithoutId)
        return loc.bkReadonly();
    if (!canEdit())
        return lockedMessage();
    if (m_readOnly)
        return loc.bkReadonly();
    return std::nullopt;
}

QCoro::Task<bool> VoucherFormController::confirmBeforeSend()
{
    co_return true;
}

QCoro::Task<ApiResult<QVariant>> VoucherFormController::sendChange(qint64 id, QVariantMap payload)
{
    const QString path = savePath(id);
    QCoro::Task<ApiResult<QVariant>> request = ExchangeScope::system()->put(path, payload);
    ApiResult<QVariant> result = co_await std::move(request);
    co_return result;
}

QCoro::Task<std::optional<QString>> VoucherFormController::afterSave(qint64, QVariant)
{
    co_return std::nullopt;
}

QCoro::Task<bool> VoucherFormController::confirmDelete()
{
    const AppLocalizations &loc = AppLocalizations::of();
    QCoro::Task<bool> asked = systemConfirm(loc.confirm(), loc.bkDeleteConfirm());
    const bool yes = co_await std::move(asked);
    co_return yes;
}

QString VoucherFormController::savedMessage(bool created) const
{
    const AppLocalizations &loc = AppLocalizations::of();
    return created ? loc.homeCreated() : loc.infoUpdated();
}

QString VoucherFormController::deletedMessage() const
{
    return AppLocalizations::of().bkDeleted();
}

QString VoucherFormController::lockedMessage() const
{
    return AppLocalizations::of().ccLockedVoucher();
}

std::optional<qint64> VoucherFormController::answeredId(const QVariant &answer)
{
    if (const std::optional<qint64> bare = systemInt(answer))
        return bare;
    if (answer.typeId() == QMetaType::QString)
        return std::nullopt;
    return systemInt(ExchangeScope::system()->asMap(answer).value(QStringLiteral("id")));
}

std::optional<QString> VoucherFormController::unreadableNumber() const
{
    for (const NumberField &field : numberFields()) {
        if (!field.text)
            continue;
        const QString typed = field.text->text();
        if (!typed.trimmed().isEmpty() && !readTypedNumber(typed))
            return AppLocalizations::of().numberUnreadable(field.label);
    }
    return std::nullopt;
}

QCoro::Task<bool> VoucherFormController::save()
{
    if (m_life.busy())
        co_return false;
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
    QPointer<VoucherFormController> self(this);
    // Held until the step after the save is done too: a second press in
    // between would send the voucher again.
    auto lease = m_life.takeSave(this, [this] { emit changed(); });
    if (!lease)
        co_return false;
    QCoro::Task<bool> questions = confirmBeforeSend();
    const bool go = co_await std::move(questions);
    if (!self || !go)
        co_return false;
    const bool created = !m_id;
    if (created) {
        QCoro::Task<bool> asked =
            m_life.mayCreate(this, m_kind.regType, *lease, [this](std::optional<qint64> id) { openFound(id); });
        const bool send = co_await std::move(asked);
        if (!self || !send)
            co_return false;
    }
    m_errorText.clear();
    m_lookups->setLoadError({});
    emit changed();
    const VoucherLifeCycle::Ticket ticket = m_life.shown();
    const bool openNew = m_life.openNewAfterSave();
    const QVariantMap payload = body();
    const QVariant stepInput = afterSaveInput();
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    QCoro::Task<ApiResult<QVariant>> request =
        created ? repository->post(savePath(std::nullopt), payload) : sendChange(*m_id, payload);
    const ApiResult<QVariant> result = co_await std::move(request);
    if (!self)
        co_return false;
    const AppLocalizations &loc = AppLocalizations::of();
    if (result.isFailure()) {
        lease->release();
        const QString failure = m_life.noteSaveFailure(created, result.error())
                                    ? loc.voucherCreateUnanswered()
                                    : result.error().messageOr(loc.homeCreateFailed());
        if (m_life.stillShows(ticket))
            setErrorText(failure);
        else
            Utils::showSnackBar(failure, SnackBarType::error);
        co_return false;
    }
    std::optional<qint64> savedId = m_id;
    if (created)
        savedId = answeredId(result.value());
    std::optional<QString> stepFailure;
    if (savedId) {
        QCoro::Task<std::optional<QString>> step = afterSave(*savedId, stepInput);
        stepFailure = co_await std::move(step);
        if (!self)
            co_return true;
    }
    lease->release();
    const QString done = savedMessage(created);
    const QString failureLine = stepFailure ? done + QStringLiteral(". ") + *stepFailure : QString();
    // The answer belongs to the voucher it saved; the form shows another now.
    if (!m_life.stillShows(ticket)) {
        Utils::showSnackBar(stepFailure ? failureLine : done, stepFailure ? SnackBarType::error : SnackBarType::success);
        co_return true;
    }
    if (!stepFailure)
        Utils::showSnackBar(done, SnackBarType::success);
    applySaveAnswer(result.value(), created);
    if (openNew && (created || m_kind.opensNewAfterUpdate)) {
        // The fresh form has no error line, so the failed step speaks here.
        if (stepFailure)
            Utils::showSnackBar(failureLine, SnackBarType::error);
        newVoucher();
        co_return true;
    }
    if (stepFailure)
        m_errorText = failureLine;
    if (created && !savedId) {
        // Without an id the voucher cannot be changed again: it stays
        // read-only and offers no Edit, so a second save cannot create it twice.
        m_savedWithoutId = true;
        m_readOnly = true;
        emit changed();
        co_return true;
    }
    m_id = savedId;
    if (m_number)
        m_number->setText(QString::number(*savedId));
    m_readOnly = m_kind.marksReadOnly;
    emit changed();
    if (m_kind.reloadsAfterSave) {
        // A failed reload leaves the id: the next save changes this voucher.
        QCoro::Task<void> reading = loadVoucherNumber(*savedId);
        co_await std::move(reading);
    }
    co_return true;
}

void VoucherFormController::openFound(std::optional<qint64> id)
{
    // Looked for: the user decides from what the search showed.
    emit changed();
    if (!id || !m_number)
        return;
    m_number->setText(QString::number(*id));
    fireAndForget(loadVoucherNumber(*id));
}

QCoro::Task<void> VoucherFormController::deleteRecord()
{
    if (!m_id || !canDelete() || m_life.busy())
        co_return;
    QPointer<VoucherFormController> self(this);
    auto lease = m_life.takeDelete(this, [this] { emit changed(); });
    if (!lease)
        co_return;
    const qint64 id = *m_id;
    QCoro::Task<bool> asked = confirmDelete();
    const bool confirmed = co_await std::move(asked);
    if (!self || !confirmed)
        co_return;
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    const QString path = m_kind.byId(id);
    const VoucherLifeCycle::Ticket ticket = m_life.shown();
    QCoro::Task<ApiResult<QVariant>> request = repository->delete_(path);
    const ApiResult<QVariant> result = co_await std::move(request);
    if (!self)
        co_return;
    lease->release();
    if (result.isFailure()) {
        Utils::showSnackBar(result.error().messageOr(AppLocalizations::of().homeCreateFailed()), SnackBarType::error);
        co_return;
    }
    Utils::showSnackBar(deletedMessage(), SnackBarType::success);
    if (m_life.stillShows(ticket))
        newVoucher();
}

QCoro::Task<void> VoucherFormController::runPrint(std::function<QCoro::Task<void>()> job)
{
    QPointer<VoucherFormController> self(this);
    auto lease = BusyLease::take(this, m_printing, [this] { emit changed(); });
    if (!lease)
        co_return;
    QCoro::Task<void> running = job();
    co_await std::move(running);
    if (!self)
        co_return;
}
