/*
 * Adds a subsidiary, a profit percent and two bank account fields to the shared account editor.
 * The subsidiary is held in two forms that must agree: m_selectedSubKey as one key, and m_lagerId
 * with m_subsidiaryId, which checkMore and buildBody read. loadLookups fills the list to choose
 * from; resetMore then presets a choice, while applyMore takes the one in a record. A preset taken
 * from the list needs the lookups loaded first.
 */
#include "presentation/pages/accounts/create_other_account/create_other_account_controller.h"

#include "core/json/plain_number.h"
#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/accounts/common/account_boxes_scope.h"
#include "presentation/shared/customers/customer_banks_sheet.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/typed_number.h"
#include "presentation/widgets/utils.h"

#include <cmath>

namespace {
// The profit as typed: an integer, else a decimal; 0 when empty (unreadable
// text never gets here: checkMore refuses it).
QVariant otherAccountProfitOf(const QString &typed)
{
    const QVariant value = typedNumberValue(typed);
    return value.isValid() ? value : QVariant(0);
}

QString otherAccountProfitText(const QVariant &value)
{
    // When there is no number to show, the field gets "0", the same text resetMore gives it.
    const QString text = plainNumber(systemNum(value));
    return text.isEmpty() ? QStringLiteral("0") : text;
}
} // namespace

// The preset ids are only stored here and take effect when resetMore calls applyPresetSub. The
// text controllers are children of this object and are deleted with it.
CreateOtherAccountController::CreateOtherAccountController(OtherAccountMode mode, qint64 accountId,
                                                           qint64 presetLagerId, qint64 presetSubsidiaryId,
                                                           QObject *parent)
    : AccountEditorController(QStringLiteral("CreateOtherAccount"), accountId, parent)
    , m_mode(mode)
    , m_presetLagerId(presetLagerId)
    , m_presetSubsidiaryId(presetSubsidiaryId)
    , m_profit(new TextController(QStringLiteral("0"), this))
    , m_bankAcc1(new TextController(this))
    , m_bankAcc2(new TextController(this))
{
}

// Only the employees mode narrows the list, keeping items in their order; it may come out empty,
// and applyPresetSub allows for that.
QList<LookupItem> CreateOtherAccountController::filterForMode(OtherAccountMode mode,
                                                                     const QList<LookupItem> &all)
{
    if (mode != OtherAccountMode::employees)
        return all;
    // The Persian words for employee and marketer are compared as written, the English ones
    // against the lower-cased label. Both match anywhere in the label, so "Senior Staff" is kept,
    // and so is "Staffing".
    static const QStringList written{QStringLiteral("کارمند"), QStringLiteral("بازاریاب")};
    static const QStringList caseBlind{QStringLiteral("employee"), QStringLiteral("staff"), QStringLiteral("marketer")};
    QList<LookupItem> kept;
    for (const LookupItem &item : all) {
        const QString lower = item.label.toLower();
        const bool matches = std::any_of(written.cbegin(), written.cend(),
                                         [&item](const QString &word) { return item.label.contains(word); })
                             || std::any_of(caseBlind.cbegin(), caseBlind.cend(),
                                            [&lower](const QString &word) { return lower.contains(word); });
        if (matches)
            kept.append(item);
    }
    return kept;
}

QString CreateOtherAccountController::permissionKey() const
{
    // There is no default case, so compilers that check switches over enums can report a mode
    // added later. The mode other leaves the switch for the final return.
    switch (m_mode) {
    case OtherAccountMode::others: return QStringLiteral("createOtherAccounts");
    case OtherAccountMode::employees: return QStringLiteral("createEmployeesStaff");
    case OtherAccountMode::other: break;
    }
    return QStringLiteral("createOtherAccount");
}

QString CreateOtherAccountController::listPath() const
{
    return QStringLiteral("/oher-accounts");
}

QString CreateOtherAccountController::recordPath() const
{
    return ApiEndpoints::otherAccountById(recordId().value_or(0));
}

QString CreateOtherAccountController::byAccountPath(qint64 accountId) const
{
    return ApiEndpoints::otherAccountByAccount(accountId);
}

QCoro::Task<void> CreateOtherAccountController::loadLookups()
{
    // Tells after the wait whether the controller still exists; the lists may be written only
    // then.
    QPointer<CreateOtherAccountController> self(this);
    QCoro::Task<QList<LookupItem>> load = AccountBoxesScope::loadOtherSubsidiaries();
    QList<LookupItem> all = co_await std::move(load);
    if (!self)
        co_return;
    m_allSubsidiaries = std::move(all);
    // applyPresetSub picks from this filtered list, so in employees mode it cannot preselect an
    // entry the filter dropped.
    m_subsidiaries = filterForMode(m_mode, m_allSubsidiaries);
}

// Splits one key into its two ids so that the three fields stay in step. No key gives 0 for both
// ids, which checkMore refuses. It emits nothing; onSubChanged adds the signal.
void CreateOtherAccountController::selectKey(std::optional<qint64> key)
{
    m_selectedSubKey = key;
    m_lagerId = key ? AccountBoxesScope::lagerIdOf(*key) : 0;
    m_subsidiaryId = key ? AccountBoxesScope::subsidiaryIdOf(*key) : 0;
}

void CreateOtherAccountController::onSubChanged(std::optional<qint64> key)
{
    selectKey(key);
    emit changed();
}

// The route's pair comes first, but only when both ids are above 0; next the first entry on offer,
// except in the others mode; else nothing is selected. A preset of 5 and 0 is therefore ignored,
// and an employees editor takes its first filtered entry.
void CreateOtherAccountController::applyPresetSub()
{
    if (m_presetLagerId > 0 && m_presetSubsidiaryId > 0) {
        // Taken even when the catalogue does not offer it.
        m_lagerId = m_presetLagerId;
        m_subsidiaryId = m_presetSubsidiaryId;
        m_selectedSubKey = AccountBoxesScope::subsidiaryKey(m_presetLagerId, m_presetSubsidiaryId);
    } else if (!m_subsidiaries.isEmpty() && m_mode != OtherAccountMode::others) {
        // The id of a lookup item here is the combined key, which selectKey takes apart again.
        selectKey(m_subsidiaries.first().id);
    } else {
        selectKey(std::nullopt);
    }
}

void CreateOtherAccountController::applyMore(const QVariantMap &record)
{
    m_profit->setText(otherAccountProfitText(record.value(QStringLiteral("profitPercent"))));
    m_bankAcc1->setText(systemStr(record.value(QStringLiteral("bankAcc1"))));
    m_bankAcc2->setText(systemStr(record.value(QStringLiteral("bankAcc2"))));
    // An id that cannot be read becomes 0, which counts as no subsidiary in checkMore.
    m_lagerId = systemInt(record.value(QStringLiteral("lagerId"))).value_or(0);
    m_subsidiaryId = systemInt(record.value(QStringLiteral("subsidiaryId"))).value_or(0);
    if (m_lagerId > 0 && m_subsidiaryId > 0)
        m_selectedSubKey = AccountBoxesScope::subsidiaryKey(m_lagerId, m_subsidiaryId);
}

void CreateOtherAccountController::resetMore()
{
    m_profit->setText(QStringLiteral("0"));
    m_bankAcc1->clear();
    m_bankAcc2->clear();
    // Replaces the subsidiary of the record edited before, since the fields above do not touch it.
    applyPresetSub();
}

QString CreateOtherAccountController::checkMore() const
{
    const AppLocalizations &loc = AppLocalizations::of();
    // Both ids are needed; one alone does not name a subsidiary.
    if (m_lagerId <= 0 || m_subsidiaryId <= 0)
        return loc.abSubsidiaryRequired();
    // An empty profit passes and is sent as 0, "12.5" passes as a number, and "abc" is answered
    // with the message for unreadable numbers.
    const QString profit = m_profit->text().trimmed();
    if (!profit.isEmpty() && !readTypedNumber(profit))
        return loc.numberUnreadable(loc.abProfitPercent());
    return {};
}

QVariantMap CreateOtherAccountController::buildBody() const
{
    // The subsidiary goes out as its two ids; the combined key stays inside the editor.
    return {
        {QStringLiteral("brid"), ServerConnection::brid()},
        {QStringLiteral("name"), nameCtrl()->text().trimmed()},
        {QStringLiteral("description"), descCtrl()->text().trimmed()},
        {QStringLiteral("profitPercent"), otherAccountProfitOf(m_profit->text())},
        {QStringLiteral("mobile"), mobileCtrl()->text().trimmed()},
        {QStringLiteral("activeSms"), activeSms()},
        {QStringLiteral("bankAcc1"), m_bankAcc1->text().trimmed()},
        {QStringLiteral("bankAcc2"), m_bankAcc2->text().trimmed()},
        {QStringLiteral("lagerId"), m_lagerId},
        {QStringLiteral("subsidiaryId"), m_subsidiaryId},
    };
}

QCoro::Task<void> CreateOtherAccountController::openBanks(QWidget *context)
{
    // The sheet is opened for an account id, so a record not yet saved gets a message instead.
    if (!hasSavedAccount()) {
        Utils::showSnackBar(AppLocalizations::of().abSaveFirst(), SnackBarType::error);
        co_return;
    }
    // The name passed is the current text of the field, which may differ from the saved one.
    QCoro::Task<std::optional<QVariantMap>> sheet =
        showCustomerBanksSheet(nameCtrl()->text().trimmed(), accountAid(), context);
    // The sheet's result is dropped and no member is read after the wait, so no guard pointer is
    // used here, unlike in loadLookups.
    co_await std::move(sheet);
}
