/*
 * Adds the voucher number box, its loading and the voucher texts to the record form's flow. A
 * typed number goes from loadVoucher() through loadVoucherNumber() to the base's loadRecord(), and
 * idShown() writes the number on screen back into the box. The kind decides whether the open-new
 * switch exists and when a save makes way for a new voucher. Creating, deleting and printing are
 * coroutines that wait for an answer or a job.
 */
#include "presentation/shared/voucher/voucher_form_controller.h"

#include "core/async/busy_lease.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"

namespace {
// Returns a copy of the base part alone. The constructor needs it because the base class is
// initialised first, while the whole kind is still to be moved into m_kind.
RecordFormKind recordPart(const VoucherFormKind &kind)
{
    return kind;
}
} // namespace

VoucherFormController::VoucherFormController(VoucherFormKind kind, std::optional<qint64> initial, QObject *parent)
    : RecordFormController(recordPart(kind), parent)
    , initialNumber(initial)
    , m_kind(std::move(kind))
    , m_number(new TextController(this))
{
    life().setOpenNewAfterSave(m_kind.offersOpenNew);
}

VoucherFormController::~VoucherFormController() = default;

// Ignored for a kind that does not offer the switch, so it stays off there. changed() goes out
// only when the life cycle answers true.
void VoucherFormController::setOpenNewAfterSave(bool on)
{
    if (!m_kind.offersOpenNew)
        return;
    if (life().setOpenNewAfterSave(on))
        emit changed();
}

RecordStart VoucherFormController::startTarget() const
{
    const VoucherStart start = RecordLifeCycle::startNumber(initialNumber, m_kind.routeKeys, m_kind.textArgument);
    return {start.number, start.failure};
}

// Fills the box only; nothing is loaded here.
void VoucherFormController::startsOn(qint64 number)
{
    if (m_number)
        m_number->setText(QString::number(number));
}

void VoucherFormController::idShown()
{
    // The box names the voucher on screen, or none: a number that did not
    // load would read as the voucher a Save changes.
    if (!m_number)
        return;
    // A record saved without an id clears the box even if id() still holds a value.
    if (id() && !savedWithoutId())
        m_number->setText(QString::number(*id()));
    else
        m_number->clear();
}

QCoro::Task<void> VoucherFormController::loadVoucher()
{
    // Zero, negative and unreadable numbers end in the hint, and no load starts.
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
    QCoro::Task<void> loading = loadRecord(number);
    co_await std::move(loading);
}

// The callback passes the search's pick to openFound(); the returned bool tells the caller whether
// to send the create.
QCoro::Task<bool> VoucherFormController::mayCreate(BusyLease &lease)
{
    QCoro::Task<bool> asked =
        life().mayCreate(this, m_kind.regType, lease, [this](std::optional<qint64> id) { openFound(id); });
    const bool send = co_await std::move(asked);
    co_return send;
}

// Switch off: false. Switch on: true after a create, and after an update only if the kind sets
// opensNewAfterUpdate.
bool VoucherFormController::newAfterSave(bool created) const
{
    return life().openNewAfterSave() && (created || m_kind.opensNewAfterUpdate);
}

QCoro::Task<bool> VoucherFormController::confirmDelete()
{
    const AppLocalizations &loc = AppLocalizations::of();
    QCoro::Task<bool> asked = systemConfirm(loc.confirm(), loc.voucherDeleteConfirm());
    const bool yes = co_await std::move(asked);
    co_return yes;
}

QString VoucherFormController::deletedMessage() const
{
    return AppLocalizations::of().voucherDeleted();
}

QString VoucherFormController::lockedMessage() const
{
    return AppLocalizations::of().ccLockedVoucher();
}

QString VoucherFormController::unansweredMessage() const
{
    return AppLocalizations::of().voucherCreateUnanswered();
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

// The lease on m_printing turns a second call away while a job runs. The job is taken by value, so
// its captures live in this coroutine's frame until the awaited task ends.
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
