/*
 * Holds the form and the bank list behind the local banks sheet and sends its changes to the
 * server. loadBanks() fills the list model through fetchLocalBanks(), editBank() copies a listed
 * row into the form, and saveBank() sends the form and then clears and reloads. Whether a save
 * creates or updates depends only on the edited bank's id: editBank() sets it and clearForm()
 * resets it. Writes go through one WritePath, whose busy state blocks a second save.
 */
#include "presentation/pages/banks/bank_account_form/local_bank_selection_sheet_state.h"

#include "core/container/get_it.h"
#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/banks/banks_shared.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/list/server_list_model.h"
#include "presentation/widgets/utils.h"

#include <QPointer>

namespace {
// A failure lists nothing: the sheet shows its empty text, not an error.
QCoro::Task<ListAnswer> fetchLocalBanks()
{
    // The shared pointer lives in the coroutine, so the repository stays alive while the answer is
    // awaited.
    const std::shared_ptr<SystemRepository> repository = getIt.get<SystemRepository>();
    QString path = QStringLiteral("/local-banks");
    ApiResult<QVariant> result = co_await repository->getRows(std::move(path));
    QList<QVariantMap> rows;
    if (!result.isFailure()) {
        for (QVariantMap &row : systemNormalizeMapList(std::move(result.value()))) {
            // The id is read before the row is moved away. Rows without a usable id are dropped:
            // ids 4, 0 and 9 leave 4 and 9.
            if (BanksScope::localBankItem(row).id != 0)
                rows << std::move(row);
        }
    }
    co_return ListAnswer(std::move(rows));
}
} // namespace

LocalBankSelectionSheetState::LocalBankSelectionSheetState(QList<LookupItem> countries,
                                                           std::optional<qint64> selectedBank, QObject *parent)
    : QObject(parent)
    , m_countries(std::move(countries))
    , m_selectedBank(selectedBank)
    , m_name(new TextController(this))
    , m_enName(new TextController(this))
    , m_description(new TextController(this))
    , m_banks(new ServerListModel(&fetchLocalBanks, QString(), this))
    , m_writes(new WritePath(this))
{
    // saving() reads the WritePath, so its changes are passed on for listeners to read it again.
    connect(m_writes, &WritePath::changed, this, &LocalBankSelectionSheetState::changed);
    // The first country is preselected, so a new bank can be saved without touching that field.
    // With no countries it stays empty, and saveBank() refuses until one is set.
    if (!m_countries.isEmpty())
        m_country = m_countries.first().id;
}

void LocalBankSelectionSheetState::setCountry(std::optional<qint64> id)
{
    m_country = id;
    emit changed();
}

QCoro::Task<void> LocalBankSelectionSheetState::loadBanks()
{
    return m_banks->load();
}

// Overwrites whatever was typed in the form. After editing the row with id 12, the next save is a
// PUT to that bank's path. A missing, zero or negative country in the row leaves the current one
// in place.
void LocalBankSelectionSheetState::editBank(const QVariantMap &row)
{
    const LookupItem item = BanksScope::localBankItem(row);
    m_editedBank = item.id;
    m_name->setText(item.label);
    m_enName->setText(systemStr(row.value(QStringLiteral("enName"))));
    m_description->setText(systemStr(row.value(QStringLiteral("description"))));
    // The bank keeps its own country; "counteryId" is the server's spelling.
    if (const std::optional<qint64> country = systemInt(row.value(QStringLiteral("counteryId"))); country && *country > 0)
        m_country = country;
    emit changed();
}

void LocalBankSelectionSheetState::clearForm()
{
    // Without this reset the next save would overwrite the bank edited last instead of creating a
    // new one.
    m_editedBank.reset();
    m_name->clear();
    m_enName->clear();
    m_description->clear();
    emit changed();
}

QVariantMap LocalBankSelectionSheetState::body() const
{
    return {
        {QStringLiteral("name"), m_name->text().trimmed()},
        {QStringLiteral("counteryId"), m_country ? QVariant(*m_country) : QVariant()},
        {QStringLiteral("enName"), m_enName->text().trimmed()},
        {QStringLiteral("description"), m_description->text().trimmed()},
    };
}

QCoro::Task<void> LocalBankSelectionSheetState::saveBank()
{
    const AppLocalizations &loc = AppLocalizations::of();
    // A second click during a running save ends here, so the same bank is not posted twice.
    if (saving())
        co_return;
    // The name is trimmed first, so one made only of spaces counts as empty.
    if (m_name->text().trimmed().isEmpty() || !m_country) {
        Utils::showSnackBar(loc.requiredField(), SnackBarType::error);
        co_return;
    }
    QPointer<LocalBankSelectionSheetState> self(this);
    // The fields, the mode and the path are copied before the first wait, so changes made to the
    // form meanwhile do not alter the request.
    const QVariantMap data = body();
    const bool editing = m_editedBank.has_value();
    const QString path = editing ? ApiEndpoints::localBankById(*m_editedBank) : QStringLiteral("/local-banks");
    WritePath::Write write;
    write.send = [editing, path, data] {
        const std::shared_ptr<SystemRepository> repository = getIt.get<SystemRepository>();
        return editing ? repository->put(path, data) : repository->post(path, data);
    };
    // The banks read again: the user sees whether it went.
    write.lookUp = [this] { return WritePath::shownAfter(loadBanks()); };
    write.fallback = loc.homeCreateFailed();
    QCoro::Task<std::optional<QVariant>> saving = m_writes->runShown(std::move(write));
    const std::optional<QVariant> saved = co_await std::move(saving);
    // Without a saved result the form keeps its text and edited id, so the user can try again. If
    // the sheet's state is gone, no member may be touched.
    if (!self || !saved)
        co_return;
    clearForm();
    co_await loadBanks();
    // The state can also disappear during the reload, so it is checked again after this second
    // wait.
    if (!self)
        co_return;
    Utils::showSnackBar(loc.infoUpdated(), SnackBarType::success);
}
