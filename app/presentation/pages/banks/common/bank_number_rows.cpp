/*
 * Turns a register row, held as a map, into a card and carries out the card's open, okey and
 * ignore actions. The small readers at the top serve both sides, so the state a card shows and the
 * value a toggle sends come from the same reading of the row. Both toggles take one path: check
 * the id and the owner's running writes, ask the user, then send the change through patchToggle.
 * They answer true only when the write brought an answer and the owner still exists.
 */
#include "presentation/pages/banks/common/bank_number_rows.h"

#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/banks/common/bank_registers.h"
#include "presentation/shared/banks/banks_shared.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/register/register_controller.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"

// These ids travel in the card's buttons and are what a press handler has to compare against.
const QString BankNumberRows::openButton = QStringLiteral("open");
const QString BankNumberRows::ignoreButton = QStringLiteral("ignore");
const QString BankNumberRows::okeyButton = QStringLiteral("okey");

namespace {
// One PATCH of a toggle on the register's write path; the outcome as a snack bar.
QCoro::Task<bool> patchToggle(RegisterController *owner, QString path, QVariantMap body, QString done)
{
    const QPointer<RegisterController> self(owner);
    // The lambda copies path and body, so the request does not lean on this coroutine's own
    // parameters. The failure text goes along to runRowWrite, which is why no message is shown
    // here when the answer is empty.
    QCoro::Task<std::optional<QVariant>> patch = owner->runRowWrite(
        [path, body] { return ServerConnection::system()->patch(path, body); }, AppLocalizations::of().homeCreateFailed());
    const std::optional<QVariant> answer = co_await std::move(patch);
    // The owner may have been destroyed during the request; then even a successful write ends in
    // false and without a snack bar.
    if (!self || !answer)
        co_return false;
    Utils::showSnackBar(done, SnackBarType::success);
    co_return true;
}
} // namespace

std::optional<qint64> BankNumberRows::recordId(const QVariantMap &row)
{
    // A missing id and an id of 0 both give nullopt, so the toggles stop on such a row before
    // asking the user.
    const std::optional<qint64> id = systemInt(row.value(QStringLiteral("id")));
    return id.value_or(0) != 0 ? id : std::nullopt;
}

std::optional<qint64> BankNumberRows::voucherIdOf(const QVariantMap &row)
{
    // The keys are tried in order: a row without docId but with regId 7 and number 12 gives 7.
    return systemInt(
        systemFirstPresent(row, {QStringLiteral("docId"), QStringLiteral("regId"), QStringLiteral("number")}));
}

std::optional<qint64> BankNumberRows::regTypeOf(const QVariantMap &row)
{
    return systemInt(row.value(QStringLiteral("regType")));
}

bool BankNumberRows::isConfirmed(const QVariantMap &row)
{
    // Comparing the optional with 1 is false when it is empty, so a row without okey counts as not
    // confirmed.
    return systemInt(row.value(QStringLiteral("okey"))) == 1;
}

bool BankNumberRows::isIgnored(const QVariantMap &row)
{
    return systemBool(row.value(QStringLiteral("ignored")));
}

RecordCard BankNumberRows::card(const QVariantMap &row, bool withIgnore)
{
    const AppLocalizations &t = AppLocalizations::of();
    RecordCard card;
    card.title = systemPick(row, {QStringLiteral("transNo"), QStringLiteral("transactionNumber")});
    card.titleLeftToRight = true;
    card.subtitle = BankRegisters::displayDate(row.value(QStringLiteral("dateTime")));
    QString amount = BankRegisters::amountText(row.value(QStringLiteral("amount")));
    const QString symbol = systemStr(row.value(QStringLiteral("crySymbol")));
    // The space is added only together with a symbol, so an amount without one has no trailing
    // blank.
    if (!symbol.isEmpty())
        amount += QLatin1Char(' ') + symbol;
    card.lines << RecordCardLine{t.bkRegType(), BanksScope::regTypeLabel(t, regTypeOf(row))}
               << RecordCardLine{t.bkFromBank(), systemPick(row, {QStringLiteral("creditDetailName")})}
               << RecordCardLine{t.bkToBank(), systemPick(row, {QStringLiteral("debitDetailName")})}
               << RecordCardLine{t.homeAmount(), amount, true};
    const bool ignored = isIgnored(row);
    if (withIgnore && ignored)
        card.chips << RecordCardChip{t.bkIgnore(), CardTone::warning, {}, {}, false};
    card.buttons << RecordCardButton{openButton, {}, QStringLiteral("open_in_new"), true, CardTone::info,
                                     t.bkOpenDocument()};
    if (withIgnore) {
        // Icon and hint name what a press will do, not the present state: an ignored row offers
        // the undo. The chip above shows the state itself.
        card.buttons << RecordCardButton{ignoreButton, {}, ignored ? QStringLiteral("visibility")
                                                                   : QStringLiteral("visibility_off"),
                                         true, CardTone::info, ignored ? t.bkUndoIgnore() : t.bkIgnore()};
    }
    const bool confirmed = isConfirmed(row);
    card.buttons << RecordCardButton{okeyButton, {}, QStringLiteral("check_circle"), true,
                                     confirmed ? CardTone::positive : CardTone::muted,
                                     confirmed ? t.bkUnconfirm() : t.bkConfirmTxn()};
    return card;
}

void BankNumberRows::openDocument(const QVariantMap &row)
{
    BanksScope::openDocument(voucherIdOf(row), AppLocalizations::of(), regTypeOf(row));
}

QCoro::Task<bool> BankNumberRows::toggleOkey(RegisterController *owner, QVariantMap row)
{
    const std::optional<qint64> id = recordId(row);
    // Testing for a running write before the dialog spares the user a question whose answer could
    // not be acted on.
    if (!id || owner->writes()->busy())
        co_return false;
    const QPointer<RegisterController> self(owner);
    const AppLocalizations &t = AppLocalizations::of();
    // The opposite of the row's state is sent: okey 1 becomes 0, and 0 or a missing value becomes
    // 1. The new value also picks the title, question and success text.
    const int okey = isConfirmed(row) ? 0 : 1;
    const QString title = okey == 1 ? t.bkConfirmTxn() : t.bkUnconfirm();
    const QString message = okey == 1 ? t.bkConfirmOkey() : t.bkUnconfirm();
    const bool yes = co_await systemConfirm(title, message);
    // The dialog is a wait too, so the owner is tested again before patchToggle uses it.
    if (!self || !yes)
        co_return false;
    QString path = ApiEndpoints::bankTxnOkey(*id);
    QVariantMap body{{QStringLiteral("okey"), okey}};
    QString done = okey == 1 ? t.dcOkSuccess() : t.dcNotOkSuccess();
    QCoro::Task<bool> patch = patchToggle(owner, std::move(path), std::move(body), std::move(done));
    co_return co_await std::move(patch);
}

QCoro::Task<bool> BankNumberRows::toggleIgnore(RegisterController *owner, QVariantMap row)
{
    const std::optional<qint64> id = recordId(row);
    if (!id || owner->writes()->busy())
        co_return false;
    const QPointer<RegisterController> self(owner);
    const AppLocalizations &t = AppLocalizations::of();
    const bool ignore = !isIgnored(row);
    const QString title = ignore ? t.bkIgnore() : t.bkUndoIgnore();
    const QString message = ignore ? t.bkConfirmIgnore() : t.bkUndoIgnore();
    const bool yes = co_await systemConfirm(title, message);
    if (!self || !yes)
        co_return false;
    QString path = ApiEndpoints::bankTxnIgnore(*id);
    // The flag goes out as a boolean, unlike okey, which is sent as 0 or 1.
    QVariantMap body{{QStringLiteral("ignored"), ignore}};
    QString done = t.dcOkSuccess();
    QCoro::Task<bool> patch = patchToggle(owner, std::move(path), std::move(body), std::move(done));
    co_return co_await std::move(patch);
}
