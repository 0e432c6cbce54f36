/*
 * Carries a bank statement from a picked spreadsheet to imported vouchers. bootstrap() loads the
 * accounts and settles the chosen one, pickExcel() stores the file's path and has previewFile()
 * upload it, and save() posts the preview rows not marked as duplicates through the write path. If
 * the outcome of that post is unknown, lookUpStatement() previews the same file again and judges
 * by its marks. The coroutines check a guarded pointer after their waits, since the object may be
 * destroyed meanwhile, and changed() tells the view to read the state again.
 */
#include "presentation/pages/banks/customer_bank_deposits/banks_import_body_state.h"

#include "core/container/app_plugins.h"
#include "core/json/system_map.h"
#include "core/network/multipart_form.h"
#include "domain/repository/system_repository.h"
#include "file_picker_plugin.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/banks/banks_shared.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/widgets/list/server_list_model.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"

#include <QFileInfo>
#include <QPointer>

BanksImportBodyState::BanksImportBodyState(std::optional<qint64> preselectedBank, QObject *parent)
    : QObject(parent)
    , m_preselected(preselectedBank)
    , m_preview(new ServerListModel(this))
    , m_writes(new WritePath(this))
{
    m_preview->showRows({});
    // saving() reads the write path's busy state, so its changes have to be passed on for the view
    // to notice them.
    connect(m_writes, &WritePath::changed, this, &BanksImportBodyState::changed);
}

QList<QVariantMap> BanksImportBodyState::previewRows() const
{
    return m_preview->rows();
}

// Signals even when the flag stays the same. Callers set their other fields first, so that this
// one signal announces the new rows, choice or error text together with the end of loading.
void BanksImportBodyState::setLoading(bool loading)
{
    m_loading = loading;
    emit changed();
}

void BanksImportBodyState::chooseBank(std::optional<qint64> aid)
{
    m_chosenBank = aid;
    emit changed();
}

QCoro::Task<void> BanksImportBodyState::bootstrap()
{
    QPointer<BanksImportBodyState> self(this);
    setLoading(true);
    QList<BankAccountRow> rows = co_await BanksScope::loadBanks();
    if (!self)
        co_return;
    m_bankRows = std::move(rows);
    m_bankItems = BanksScope::bankLookupItems(m_bankRows);
    // A preselected bank wins without being looked for in the loaded list; otherwise the first
    // account is taken. With neither, the choice is left as it was, and save() refuses if there is
    // none.
    if (m_preselected)
        m_chosenBank = m_preselected;
    else if (!m_bankItems.isEmpty())
        m_chosenBank = m_bankItems.first().id;
    setLoading(false);
}

QCoro::Task<void> BanksImportBodyState::pickExcel()
{
    QPointer<BanksImportBodyState> self(this);
    FilePickerPlugin *picker = AppPlugins::get<FilePickerPlugin>();
    if (!picker || m_loading || saving())
        co_return;
    const AppLocalizations &t = AppLocalizations::of();
    const QString title = t.bkImportExcel();
    const QStringList extensions{QStringLiteral("xlsx"), QStringLiteral("xls")};
    const QStringList picked = co_await picker->pickFiles(title, extensions, false);
    // A cancelled dialog gives an empty list. The path is stored only after these checks, so
    // giving up or picking something that is not a file keeps the earlier statement and its
    // preview.
    if (!self || picked.isEmpty())
        co_return;
    const QFileInfo file(picked.first());
    if (picked.first().isEmpty() || !file.isFile())
        co_return;
    m_filePath = file.absoluteFilePath();
    QCoro::Task<bool> reading = previewFile();
    co_await std::move(reading);
}

QCoro::Task<bool> BanksImportBodyState::previewFile()
{
    QPointer<BanksImportBodyState> self(this);
    const AppLocalizations &t = AppLocalizations::of();
    const QFileInfo file(m_filePath);
    // Each preview takes a new ticket, which makes any earlier one still waiting stale. The stale
    // one returns false without touching the rows or the loading flag, leaving both to the newest.
    const LatestAnswer::Ticket ticket = m_previews.next();
    m_errorText.clear();
    m_fileName = file.fileName();
    m_preview->showRows({});
    setLoading(true);

    MultipartForm form;
    MultipartForm::File part;
    part.field = QStringLiteral("file");
    // Only the base name leaves the machine; the server reads the bytes.
    part.fileName = file.fileName();
    part.path = file.absoluteFilePath();
    form.files.append(part);
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    const QString path = QStringLiteral("/receive-banks/import/preview");
    ApiResult<QVariant> result = co_await repository->uploadMultipart(path, form);
    // The object has to be checked first, because m_previews is one of its members.
    if (!self || !m_previews.isLatest(ticket))
        co_return false;
    if (result.isFailure()) {
        m_errorText = result.error().messageOr(t.homeCreateFailed());
        setLoading(false);
        co_return false;
    }
    const QVariantMap answer = repository->asMap(result.value());
    // The rows may come under a "rows" key or as the whole answer; both shapes are accepted.
    const QVariant rows = answer.contains(QStringLiteral("rows")) ? answer.value(QStringLiteral("rows")) : result.value();
    m_preview->showRows(systemNormalizeMapList(rows));
    // A statement without rows still counts as read: the error text is set, yet the result is
    // true. Callers that depend on rows must test for them, as lookUpStatement() does.
    if (m_preview->rows().isEmpty())
        m_errorText = t.bkImportNoRows();
    setLoading(false);
    co_return true;
}

QCoro::Task<PostInDoubt::Found> BanksImportBodyState::lookUpStatement()
{
    QPointer<BanksImportBodyState> self(this);
    QCoro::Task<bool> reading = previewFile();
    const bool read = co_await std::move(reading);
    // A failed preview says why under the file's name.
    if (!self || !read || m_preview->rows().isEmpty())
        co_return PostInDoubt::Found::unknown;
    // With five rows, all five marked as duplicates mean taken, and a single unmarked one means
    // not taken. An empty preview would also count 0 new rows and pass for taken, which is why it
    // was ruled out above.
    co_return freshCount() == 0 ? PostInDoubt::Found::taken : PostInDoubt::Found::notTaken;
}

// Uses the same test as importBody(), so the number shown to the user matches the rows that are
// sent.
int BanksImportBodyState::freshCount() const
{
    int fresh = 0;
    for (const QVariantMap &row : m_preview->rows()) {
        if (!isDuplicate(row))
            ++fresh;
    }
    return fresh;
}

std::optional<BankAccountRow> BanksImportBodyState::bankByAid(std::optional<qint64> aid) const
{
    return BanksScope::bankRowByAid(m_bankRows, aid);
}

bool BanksImportBodyState::isDuplicate(const QVariantMap &row)
{
    // The first key's odd spelling is the one looked for in the server's rows; correcting it here
    // would lose the match.
    return systemBool(systemFirstPresent(row, {QStringLiteral("doublicated"), QStringLiteral("duplicated")}));
}

QVariantMap BanksImportBodyState::importRow(const QVariantMap &row)
{
    // A key missing from the row reads as an invalid QVariant and is sent as an explicit null; a
    // value that is present goes out unchanged, unlike the text fields below, which pass through
    // systemStr().
    const auto asSent = [&row](const char *key) {
        const QVariant value = row.value(QLatin1String(key));
        return value.isValid() ? value : QVariant::fromValue(nullptr);
    };
    // The amount as the server read it from the file; save() refuses a row
    // whose amount cannot be read whole before this is built.
    const QVariant amount = systemFigureToSend(row.value(QStringLiteral("amount"))).value_or(QVariant(0));
    return {
        {QStringLiteral("date"), asSent("date")},
        {QStringLiteral("time"), asSent("time")},
        {QStringLiteral("branchCode"), asSent("branchCode")},
        {QStringLiteral("branchName"), systemStr(row.value(QStringLiteral("branchName")))},
        {QStringLiteral("remark"), systemStr(row.value(QStringLiteral("remark")))},
        {QStringLiteral("transCode"), systemStr(row.value(QStringLiteral("transCode")))},
        {QStringLiteral("amount"), amount},
    };
}

// Of five preview rows with two duplicates, three are sent, in preview order. The currency is
// added only when the chosen account is among the loaded ones and has a nonzero currency. Without
// a chosen bank the id would be 0, which save() rejects beforehand.
QVariantMap BanksImportBodyState::importBody() const
{
    QVariantMap body{{QStringLiteral("bankAid"), m_chosenBank.value_or(0)}};
    const std::optional<BankAccountRow> bank = bankByAid(m_chosenBank);
    if (bank && bank->currency != 0)
        body.insert(QStringLiteral("cry"), bank->currency);
    QVariantList rows;
    for (const QVariantMap &row : m_preview->rows()) {
        if (!isDuplicate(row))
            rows << importRow(row);
    }
    body.insert(QStringLiteral("rows"), rows);
    return body;
}

QCoro::Task<bool> BanksImportBodyState::save()
{
    QPointer<BanksImportBodyState> self(this);
    const int fresh = freshCount();
    if (fresh == 0 || saving())
        co_return false;
    const AppLocalizations &t = AppLocalizations::of();
    // Covers both no choice and an id that is not positive.
    if (m_chosenBank.value_or(0) < 1) {
        Utils::showSnackBar(t.bkImportSelectBank(), SnackBarType::error);
        co_return false;
    }
    // All new rows are checked before anything is asked or sent, so one unreadable amount stops
    // the whole import rather than dropping a row. The message names the row by its transCode, or
    // by its date when that is empty.
    for (const QVariantMap &row : m_preview->rows()) {
        if (isDuplicate(row) || systemFigureToSend(row.value(QStringLiteral("amount"))))
            continue;
        QString line = systemStr(row.value(QStringLiteral("transCode")));
        if (line.isEmpty())
            line = systemStr(row.value(QStringLiteral("date")));
        Utils::showSnackBar(t.figureNotSent(line), SnackBarType::error);
        co_return false;
    }
    const QString title = t.bkImportSave();
    const QString message = t.bkImportSaveConfirm() + QStringLiteral(" (") + QString::number(fresh) + QLatin1Char(')');
    // In doubt, the write path asks whether to send again or look first.
    if (!m_writes->inDoubt()) {
        QCoro::Task<bool> asked = systemConfirm(title, message);
        const bool yes = co_await std::move(asked);
        if (!self || !yes)
            co_return false;
    }
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    const QString path = QStringLiteral("/receive-banks/import");
    // Built once and copied into the send function, so calling that again posts the same rows even
    // after lookUpStatement() has replaced the preview.
    const QVariant body = importBody();
    WritePath::Write write;
    write.send = [repository, path, body] { return repository->post(path, body); };
    write.lookUp = [this] { return lookUpStatement(); };
    write.fallback = t.homeCreateFailed();
    QCoro::Task<std::optional<QVariant>> sending = m_writes->runShown(std::move(write));
    const std::optional<QVariant> result = co_await std::move(sending);
    // No result means the import is not confirmed; returning false keeps the caller from closing
    // the sheet.
    if (!self || !result)
        co_return false;
    const QVariantMap answer = repository->asMap(*result);
    // A count that cannot be read from the answer is shown as 0; it does not turn the import into
    // a failure.
    const int created = int(systemInt(answer.value(QStringLiteral("created"))).value_or(0));
    const int skipped = int(systemInt(answer.value(QStringLiteral("skipped"))).value_or(0));
    Utils::showSnackBar(t.bkImportSuccess(created, skipped), SnackBarType::success);
    co_return true;
}
