/*
 * Runs the backup page: the history and schedule, creating, downloading and restoring backups, and
 * importing a spreadsheet. Reads fill the fields and emit changed(); creating, restoring and
 * importing are packed as a write and handed to runJob(), which gives back an answer or nothing.
 * Coroutines that touch the page after a co_await first check a QPointer, since the page may be
 * gone by then. Two flags, m_working and m_migRunning, keep actions from overlapping. The import
 * has a fixed order: choose currencies and a file, preview, then commit.
 */
#include "presentation/pages/system/backup/backup_controller.h"

#include "core/container/app_plugins.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "file_picker_plugin.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/common/system_write_gate.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/write/session_jobs.h"
#include "presentation/shared/write/write_path.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/list/server_list_model.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"
#include "share_sheet_plugin.h"
#include "utils/safe_files.h"

#include <QFileInfo>
#include <QLocale>
#include <QPointer>

#include <algorithm>

namespace {
const QString kBkHistoryPath = QStringLiteral("/backups/history");
const QString kBkOptionsPath = QStringLiteral("/backups/options");
const QString kBkBackupsPath = QStringLiteral("/backups");
const QString kBkDownloadPath = QStringLiteral("/backups/download");
const QString kBkRestorePath = QStringLiteral("/backups/restore");
const QString kBkRestoreUploadPath = QStringLiteral("/backups/restore/upload");
const QString kBkMigCurrenciesPath = QStringLiteral("/migration/currencies");
const QString kBkSamplePath = QStringLiteral("/migration/sample-excel");
const QString kBkPreviewPath = QStringLiteral("/migration/excel/preview");
const QString kBkCommitPath = QStringLiteral("/migration/excel/commit");

// A path without a slash comes back whole, and one that ends in a slash gives an empty text, which
// downloadName() turns down.
QString bkLastSegment(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

// An interval that cannot be read as a whole number shows as "0", so the field is not left blank.
QString bkIntervalText(const QVariant &value)
{
    const std::optional<qint64> whole = systemInt(value);
    return QString::number(whole.value_or(0));
}

// One file under "file", its bytes read from disk when sent.
MultipartForm bkFileForm(const QString &path, const QString &name)
{
    MultipartForm form;
    MultipartForm::File file;
    file.field = QStringLiteral("file");
    file.fileName = name;
    file.path = path;
    form.files.append(file);
    return form;
}

// The spreadsheet as the server takes it.
MultipartForm bkSpreadsheetForm(const QString &path, const QString &name, const QString &cryIds)
{
    MultipartForm form = bkFileForm(path, name.isEmpty() ? QStringLiteral("import.xlsx") : name);
    form.fields.insert(QStringLiteral("cryIds"), cryIds);
    return form;
}
} // namespace

BackupController::BackupController(QObject *parent)
    : SystemFeatureController(parent)
    , m_historyModel(new ServerListModel(this))
    , m_days(new TextController(this))
    , m_hours(new TextController(this))
    , m_minutes(new TextController(this))
{
    // lookUpHistory() finds the open page under this same key, so the two must stay equal.
    useJobs(SessionJobs::kBackups);
}

// Resource and menu key are fixed and only the action varies: "create" for a new backup, "update"
// for the schedule, the restores and the import.
bool BackupController::gate(const QString &action) const
{
    return systemWriteAllowed(kResource, action, kMenuKey);
}

// The flag is taken by reference, so it must be a member of this controller and not a local.
// Callers keep the result in a local variable for the rest of their coroutine.
std::optional<BusyLease> BackupController::leaseOn(bool &flag)
{
    return BusyLease::take(this, flag, [this] { emit changed(); });
}

// Joins the download flag with busy(), so that a download, a new backup and a restore do not start
// over one another.
bool BackupController::working() const
{
    return m_working || busy();
}

// Looks at the jobs as well as the own flag, so a running backup or restore also holds back the
// sample, the preview and the import.
bool BackupController::migrationRunning() const
{
    return m_migRunning || jobs()->busy();
}

// Used as the look-up of a job whose outcome is in doubt. It needs no object of its own, so it
// still works after the page that started the job has closed; a failed reading is passed on as
// such.
QCoro::Task<PostInDoubt::Found> BackupController::lookUpHistory()
{
    // The whole history, so that the newest row shows whatever the filter,
    // on the backup page open now (the one that started the job may be gone).
    QCoro::Task<ApiResult<QVariant>> request = ServerConnection::system()->getRows(kBkHistoryPath);
    const ApiResult<QVariant> result = co_await std::move(request);
    if (result.isFailure())
        co_return PostInDoubt::lookUpFailed(result.error());
    if (BackupController *page = SessionJobs::instance().page<BackupController>(SessionJobs::kBackups)) {
        // The dates are cleared along with the unfiltered rows, so that the filter on the page
        // matches the list below it.
        page->m_fromDate.clear();
        page->m_toDate.clear();
        page->showHistory(systemNormalizeMapList(result.value()));
    }
    co_return PostInDoubt::Found::shown;
}

// Replaces the kept rows and the model together, because selectedRow() searches the kept ones. The
// selection belongs to the old list and is dropped.
void BackupController::showHistory(QList<QVariantMap> rows)
{
    m_rows = std::move(rows);
    m_selected.reset();
    m_historyModel->showRows(m_rows);
    emit changed();
}

// Counts 1024 × 1024 bytes to a megabyte with one decimal: 1572864 bytes give "1.5 MB", the figure
// in the digits of the locale.
QString BackupController::megabytesText(double bytes)
{
    return figureInLocaleDigits(QString::number(bytes / 1024.0 / 1024.0, 'f', 1)) + QStringLiteral(" MB");
}

// The arguments are taken by value because the coroutine waits while the question is open, when
// references to the caller's temporaries could be gone. The size is added only when it is given,
// as for a file picked from disk.
QCoro::Task<bool> BackupController::confirmRestore(QString title, QString name, std::optional<qint64> bytes)
{
    QString body = AppLocalizations::of().sysBkRestoreConfirm() + QStringLiteral(" \u00AB") + name
        + QStringLiteral("\u00BB");
    if (bytes)
        body += QStringLiteral(" (") + megabytesText(double(*bytes)) + QLatin1Char(')');
    QCoro::Task<bool> asked = systemConfirm(title, body);
    const bool confirmed = co_await std::move(asked);
    co_return confirmed;
}

QCoro::Task<void> BackupController::shareDownloaded(QString name, QByteArray bytes, bool openable)
{
    // Never where the server's name points: a new file of the private folder.
    const QString path = SafeFiles::writeForSharing(name, bytes);
    // An empty path means there is no file to share, so an error is shown and the sheet is not
    // opened.
    if (path.isEmpty()) {
        showError(QString());
        co_return;
    }
    ShareSheetPlugin *sheet = AppPlugins::get<ShareSheetPlugin>();
    if (!sheet)
        co_return;
    // A kind the page does not list goes to the sheet without its Open.
    const QStringList paths{path};
    const QString noText;
    try {
        QCoro::Task<ShareSheetPlugin::ShareStatus> sharing = sheet->shareFiles(paths, noText, noText, openable);
        co_await std::move(sharing);
    } catch (const std::exception &) {
        // Sharing is best effort.
    }
}

// The dot must not be the first character: ".dump" has no name before it and does not count. The
// ending is compared in lower case, so "a.DUMP" is looked up as "dump".
bool BackupController::isDumpKind(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 && kDumpKinds.contains(name.mid(dot + 1).toLower());
}

// Every dot is replaced, not just the last, so no ending is left: "page.tar.html" becomes
// "page_tar_html".
QString BackupController::plainFileName(const QString &name)
{
    return QString(name).replace(u'.', u'_');
}

void BackupController::setFromDate(const QString &apiDate)
{
    m_fromDate = apiDate;
    emit changed();
}

void BackupController::setToDate(const QString &apiDate)
{
    m_toDate = apiDate;
    emit changed();
}

void BackupController::setAutoEnabled(bool on)
{
    // An unchanged value returns early, so that a view that writes back what it shows does not set
    // off another changed().
    if (m_autoEnabled == on)
        return;
    m_autoEnabled = on;
    emit changed();
}

void BackupController::selectRow(const QVariantMap &row)
{
    // The selection is kept as a file name and not as a row number; selectedRow() looks the row up
    // again each time.
    m_selected = systemTextForm(row.value(QStringLiteral("filename")));
    emit changed();
}

// Gives the first row with the selected file name. An empty name counts as no selection, otherwise
// a row without a file name would match it.
std::optional<QVariantMap> BackupController::selectedRow() const
{
    if (!m_selected || m_selected->isEmpty())
        return std::nullopt;
    for (const QVariantMap &row : m_rows) {
        if (systemTextForm(row.value(QStringLiteral("filename"))) == *m_selected)
            return row;
    }
    return std::nullopt;
}

// Backslashes become slashes first, so both kinds of path are cut to the last part: "C:\x\a.dump"
// gives "a.dump". An empty result, "." and ".." name no file and give none.
std::optional<QString> BackupController::downloadName(const QString &baseName)
{
    QString name = baseName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = bkLastSegment(name);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return std::nullopt;
    return name;
}

// Returns a row only when the server marks it usable and its base name yields a file name;
// otherwise it tells the user to select one. downloadSelected() relies on this when it reads
// downloadName() without a check.
std::optional<QVariantMap> BackupController::usableSelection() const
{
    const std::optional<QVariantMap> row = selectedRow();
    if (row && systemBool(row->value(QStringLiteral("usable")))
        && downloadName(systemTextForm(row->value(QStringLiteral("baseName")))))
        return row;
    Utils::showSnackBar(AppLocalizations::of().sysBkSelectUsableRow(), SnackBarType::info);
    return std::nullopt;
}

QCoro::Task<void> BackupController::load()
{
    QPointer<BackupController> self(this);
    setLoading(true);
    clearError();
    // Started together; each writes its own fields when it answers.
    QCoro::Task<void> options = loadOptions();
    QCoro::Task<void> history = search();
    QCoro::Task<void> currencies = loadMigrationCurrencies();
    co_await std::move(options);
    co_await std::move(history);
    co_await std::move(currencies);
    if (!self)
        co_return;
    // Loading ends only after all three have finished; a failure in one does not stop the others.
    setLoading(false);
}

// An empty date is left out of the query, so that side of the period stays open. A failed reading
// returns before showHistory(), so the earlier rows and the selection stay.
QCoro::Task<void> BackupController::search()
{
    QPointer<BackupController> self(this);
    QVariantMap query;
    if (!m_fromDate.isEmpty())
        query.insert(QStringLiteral("fromDate"), m_fromDate);
    if (!m_toDate.isEmpty())
        query.insert(QStringLiteral("toDate"), m_toDate);
    QCoro::Task<ApiResult<QVariant>> request = ServerConnection::system()->getRows(kBkHistoryPath, query);
    const ApiResult<QVariant> result = co_await std::move(request);
    if (!self || failed(result))
        co_return;
    showHistory(systemNormalizeMapList(result.value()));
}

QCoro::Task<void> BackupController::loadOptions()
{
    QPointer<BackupController> self(this);
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    QCoro::Task<ApiResult<QVariant>> request = repository->get(kBkOptionsPath);
    const ApiResult<QVariant> result = co_await std::move(request);
    // A failed schedule keeps what the fields show, without a message.
    if (!self || result.isFailure())
        co_return;
    const QVariantMap options = repository->asMap(result.value());
    m_autoEnabled = systemBool(options.value(QStringLiteral("enable")));
    const QString start = systemTextForm(options.value(QStringLiteral("startTime")));
    // An empty start time is kept as none, which saveOptions() sends back as a null.
    m_startTime = start.isEmpty() ? std::nullopt : std::optional<QString>(start);
    m_days->setText(bkIntervalText(options.value(QStringLiteral("intervalDay"))));
    m_hours->setText(bkIntervalText(options.value(QStringLiteral("intervalHour"))));
    m_minutes->setText(bkIntervalText(options.value(QStringLiteral("intervalMinute"))));
    emit changed();
}

// Makes a typed interval fit 0 to the upper limit: " 45 " with a limit of 30 gives 30, while "-3",
// "abc" and an empty field give 0. The limit is applied before the cast to int, so a huge number
// cannot overflow it.
int BackupController::clampedInterval(const QString &typed, int upper)
{
    bool ok = false;
    const qlonglong value = typed.trimmed().toLongLong(&ok);
    if (!ok || value < 0)
        return 0;
    return int(std::min<qlonglong>(value, upper));
}

// Sends the schedule, then reads it back, since the server's values may differ from the typed
// ones. In doubt about the outcome, the look-up makes the same reading.
QCoro::Task<void> BackupController::saveOptions()
{
    if (busy() || !gate(QStringLiteral("update")))
        co_return;
    QPointer<BackupController> self(this);
    // Every key is sent each time; without a start time its value is a null and not an empty text.
    // The limits are 30 days, 23 hours and 59 minutes.
    const QVariantMap body{
        {QStringLiteral("enable"), m_autoEnabled},
        {QStringLiteral("startTime"), m_startTime ? QVariant(*m_startTime) : QVariant::fromValue(nullptr)},
        {QStringLiteral("intervalDay"), clampedInterval(m_days->text(), 30)},
        {QStringLiteral("intervalHour"), clampedInterval(m_hours->text(), 23)},
        {QStringLiteral("intervalMinute"), clampedInterval(m_minutes->text(), 59)},
    };
    WritePath::Write write;
    write.send = [body] { return ServerConnection::system()->put(kBkOptionsPath, body); };
    write.lookUp = [this] { return lookUpOptions(); };
    QCoro::Task<WritePath::Outcome> saving = writes()->run(std::move(write));
    const WritePath::Outcome done = co_await std::move(saving);
    if (!self || failed(done))
        co_return;
    Utils::showSnackBar(AppLocalizations::of().sysBkOptionsSaved(), SnackBarType::success);
    // The fields show what the server keeps.
    QCoro::Task<void> reading = loadOptions();
    co_await std::move(reading);
}

// Without a file name only the plain success text is given. With one, the size follows in
// brackets: 5242880 bytes show as 5.0 MB, with the decimal sign of the locale.
QString BackupController::createdMessage(const QString &fileName, double bytes)
{
    const QString done = AppLocalizations::of().sysBkCreateSuccess();
    if (fileName.isEmpty())
        return done;
    const QString megabytes = QLocale().toString(bytes / 1024.0 / 1024.0, 'f', 1);
    return done + QStringLiteral(" \u2014 ") + fileName + QStringLiteral(" (") + megabytes + QStringLiteral(" MB)");
}

QCoro::Task<void> BackupController::createBackup()
{
    if (working() || !gate(QStringLiteral("create")))
        co_return;
    QPointer<BackupController> self(this);
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    WritePath::Write write;
    // The job is fetched now and captured by value together with the repository, so sending does
    // not reach back into the page.
    write.send = [repository, job = jobs()->longJob()] {
        return repository->runJob(kBkBackupsPath, QVariantMap(), std::nullopt, job);
    };
    write.lookUp = &BackupController::lookUpHistory;
    write.running = AppLocalizations::of().sysBkJobCreating();
    write.doneText = [](const QVariant &body) {
        const QVariantMap answer = ServerConnection::system()->asMap(body);
        const QVariant size = answer.value(QStringLiteral("size"));
        // A size that is not a number counts as 0, so the message still appears.
        const double bytes = systemIsNumber(size) ? size.toDouble() : 0.0;
        return createdMessage(systemTextForm(answer.value(QStringLiteral("filename"))), bytes);
    };
    QCoro::Task<std::optional<QVariant>> running = runJob(std::move(write));
    const std::optional<QVariant> done = co_await std::move(running);
    if (!self || !done)
        co_return;
    // Not awaited: the backup is done, and the list refreshes on its own. The search keeps the
    // dates set on the page.
    fireAndForget(search());
}

QCoro::Task<PostInDoubt::Found> BackupController::lookUpOptions()
{
    QCoro::Task<void> reading = loadOptions();
    co_await std::move(reading);
    co_return PostInDoubt::Found::shown;
}

// Tells whether the caller must stop. A write that was not sent stops it without a message here;
// one that was sent and failed also shows its error.
bool BackupController::failed(const WritePath::Outcome &done)
{
    if (!done.sent)
        return true;
    if (done.ok())
        return false;
    showError(done.failure);
    return true;
}

// Fetches the selected backup into memory and hands it to the share sheet. It has no gate() check,
// unlike the actions that change something.
QCoro::Task<void> BackupController::downloadSelected()
{
    if (working())
        co_return;
    const std::optional<QVariantMap> row = usableSelection();
    if (!row)
        co_return;
    // Taken before the first co_await, so that a second tap finds the page working.
    auto working = leaseOn(m_working);
    if (!working)
        co_return;
    QPointer<BackupController> self(this);
    const QString baseName = systemTextForm(row->value(QStringLiteral("baseName")));
    // The server gets the base name just as it listed it; the shortened name serves only the local
    // file.
    const QVariantMap query{{QStringLiteral("file"), baseName}};
    // The server names the file: a kind the page does not list (a web page,
    // a launcher) is kept as a plain file and never opened.
    const QString name = *downloadName(baseName);
    const bool dump = isDumpKind(name);
    QCoro::Task<ApiResult<QByteArray>> request =
        ServerConnection::system()->downloadBytes(kBkDownloadPath, query, dump ? FileKind::dump : FileKind::any);
    const ApiResult<QByteArray> result = co_await std::move(request);
    if (!self || failed(result))
        co_return;
    QCoro::Task<void> sharing = shareDownloaded(dump ? name : plainFileName(name), result.value(), dump);
    co_await std::move(sharing);
}

// Restores a backup the server already holds, so only its name is sent. The checks run in order:
// page free, permission, usable row, then the user's confirmation.
QCoro::Task<void> BackupController::restoreFromHistory()
{
    if (working() || !gate(QStringLiteral("update")))
        co_return;
    const std::optional<QVariantMap> row = usableSelection();
    if (!row)
        co_return;
    QPointer<BackupController> self(this);
    const QString baseName = systemTextForm(row->value(QStringLiteral("baseName")));
    QCoro::Task<bool> asked = confirmRestore(AppLocalizations::of().sysBkRestoreFromHistory(), baseName);
    const bool confirmed = co_await std::move(asked);
    // m_working is read again because a download may have started while the question was open.
    if (!self || !confirmed || m_working)
        co_return;
    const QVariantMap body{{QStringLiteral("file"), baseName}, {QStringLiteral("confirm"), true}};
    WritePath::Write write;
    write.send = [body, job = jobs()->longJob()] {
        return ServerConnection::system()->runJob(kBkRestorePath, body, std::nullopt, job);
    };
    QCoro::Task<std::optional<QVariant>> running = runJob(restoreJob(std::move(write)));
    co_await std::move(running);
}

// Adds what both restores share: the history look-up, the running text and the success text. The
// caller must have set the send step already; only that differs between a listed backup and an
// uploaded file.
WritePath::Write BackupController::restoreJob(WritePath::Write write)
{
    write.lookUp = &BackupController::lookUpHistory;
    write.running = AppLocalizations::of().sysBkJobRestoring();
    write.doneText = [](const QVariant &) { return AppLocalizations::of().sysBkRestoreSuccess(); };
    return write;
}

// Permission is checked before the picker opens, so nobody chooses a file in vain. An empty choice
// ends quietly, and a chosen path goes on to restoreFile().
QCoro::Task<void> BackupController::restoreBySelection()
{
    if (working() || !gate(QStringLiteral("update")))
        co_return;
    FilePickerPlugin *picker = AppPlugins::get<FilePickerPlugin>();
    if (!picker)
        co_return;
    QPointer<BackupController> self(this);
    QCoro::Task<QStringList> picking =
        picker->pickFiles(AppLocalizations::of().sysBkRestoreBySelection(), {QStringLiteral("dump")}, false);
    const QStringList picked = co_await std::move(picking);
    if (!self || picked.isEmpty() || picked.first().isEmpty())
        co_return;
    QCoro::Task<void> restoring = restoreFile(picked.first());
    co_await std::move(restoring);
}

// Uploads a dump from this device and restores it. The ending is checked in any letter case, then
// that the file is there and readable, all before the question is asked. The path is taken by
// value, as it is needed after the wait.
QCoro::Task<void> BackupController::restoreFile(QString path)
{
    const AppLocalizations &loc = AppLocalizations::of();
    if (!path.toLower().endsWith(QStringLiteral(".dump"))) {
        Utils::showSnackBar(loc.sysBkOnlyDumpFiles(), SnackBarType::info);
        co_return;
    }
    QPointer<BackupController> self(this);
    const QString name = bkLastSegment(path);
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable()) {
        showError(loc.fileUnreadable(name));
        co_return;
    }
    QCoro::Task<bool> asked = confirmRestore(loc.sysBkRestoreBySelection(), name, file.size());
    const bool confirmed = co_await std::move(asked);
    if (!self || !confirmed || m_working)
        co_return;
    MultipartForm form = bkFileForm(path, name);
    // A dump is streamed from disk whatever its size.
    form.files.first().unlimited = true;
    form.fields.insert(QStringLiteral("confirm"), QStringLiteral("true"));
    WritePath::Write write;
    // The form holds the path and not the bytes, so the file must stay in place until it has been
    // sent.
    write.send = [form, job = jobs()->longJob()] {
        return ServerConnection::system()->runJob(kBkRestoreUploadPath, QVariant(), form, job);
    };
    QCoro::Task<std::optional<QVariant>> running = runJob(restoreJob(std::move(write)));
    co_await std::move(running);
}

// Migration.

QCoro::Task<void> BackupController::loadMigrationCurrencies()
{
    QPointer<BackupController> self(this);
    QCoro::Task<ApiResult<QVariant>> request = ServerConnection::system()->getRows(kBkMigCurrenciesPath);
    const ApiResult<QVariant> result = co_await std::move(request);
    // A picker's list: a failure keeps what it had.
    if (!self || result.isFailure())
        co_return;
    m_migCurrencies = systemNormalizeMapList(result.value());
    emit changed();
}

// Shows symbol and name when both are there, else the one that is, else "#" and the id: "$ —
// Dollar", "$", "Dollar" or "#4".
QString BackupController::cryLabel(const QVariantMap &row)
{
    const QString symbol = systemTextForm(row.value(QStringLiteral("symbol")));
    const QString name = systemTextForm(row.value(QStringLiteral("name")));
    if (!symbol.isEmpty() && !name.isEmpty())
        return symbol + QStringLiteral(" \u2014 ") + name;
    if (!symbol.isEmpty())
        return symbol;
    if (!name.isEmpty())
        return name;
    return QStringLiteral("#") + systemTextForm(row.value(QStringLiteral("id")));
}

// Joins the ids in the order they were chosen: 5 and then 2 give "5,2". The sample, the preview
// and the import all send this text.
QString BackupController::cryIds() const
{
    QStringList ids;
    for (const qint64 id : m_selectedCry)
        ids << QString::number(id);
    return ids.join(QLatin1Char(','));
}

void BackupController::toggleCry(qint64 id)
{
    // removeOne() returns false when the id was not in the list, and only then is it added, so
    // toggling never leaves an id in it twice.
    if (!m_selectedCry.removeOne(id))
        m_selectedCry.append(id);
    emit changed();
}

QCoro::Task<void> BackupController::downloadSampleExcel()
{
    if (migrationRunning())
        co_return;
    // The sample is made for the chosen currencies, so without one there is nothing to ask for.
    if (m_selectedCry.isEmpty()) {
        Utils::showSnackBar(AppLocalizations::of().sysMigSelectCurrencies(), SnackBarType::info);
        co_return;
    }
    auto running = leaseOn(m_migRunning);
    QPointer<BackupController> self(this);
    const QVariantMap query{{QStringLiteral("cryIds"), cryIds()}};
    QCoro::Task<ApiResult<QByteArray>> request = ServerConnection::system()->downloadBytes(kBkSamplePath, query, FileKind::spreadsheet);
    const ApiResult<QByteArray> result = co_await std::move(request);
    if (!self || failed(result))
        co_return;
    QCoro::Task<void> sharing = shareDownloaded(kSampleName, result.value());
    co_await std::move(sharing);
}

QCoro::Task<void> BackupController::pickExcel()
{
    FilePickerPlugin *picker = AppPlugins::get<FilePickerPlugin>();
    if (!picker)
        co_return;
    QPointer<BackupController> self(this);
    QCoro::Task<QStringList> picking = picker->pickFiles(AppLocalizations::of().sysMigSelectExcel(),
                                                         {QStringLiteral("xlsx"), QStringLiteral("xls")}, false);
    const QStringList picked = co_await std::move(picking);
    if (!self || picked.isEmpty() || picked.first().isEmpty())
        co_return;
    takeExcel(picked.first());
}

// Takes a new file for the import. The old preview describes another file and is cleared;
// invalidating the tickets also makes runPreview() drop an answer still on its way.
void BackupController::takeExcel(const QString &path)
{
    m_pickedPath = path;
    m_pickedName = bkLastSegment(path);
    m_preview.reset();
    m_previews.invalidate();
    emit changed();
}

// Uploads the picked file for checking and keeps the answer in m_preview, which
// startExcelMigration() requires.
QCoro::Task<void> BackupController::runPreview()
{
    if (migrationRunning())
        co_return;
    const AppLocalizations &loc = AppLocalizations::of();
    if (m_selectedCry.isEmpty()) {
        Utils::showSnackBar(loc.sysMigSelectCurrencies(), SnackBarType::info);
        co_return;
    }
    if (!m_pickedPath || m_pickedPath->isEmpty()) {
        Utils::showSnackBar(loc.sysMigSelectExcel(), SnackBarType::info);
        co_return;
    }
    auto running = leaseOn(m_migRunning);
    QPointer<BackupController> self(this);
    // Taken before the request goes out, so that a file picked during the wait makes this ticket
    // stale.
    const LatestAnswer::Ticket ticket = m_previews.next();
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    QCoro::Task<ApiResult<QVariant>> request =
        repository->uploadMultipart(kBkPreviewPath, bkSpreadsheetForm(*m_pickedPath, m_pickedName.value_or(QString()), cryIds()));
    const ApiResult<QVariant> result = co_await std::move(request);
    // The preview of a file that is no longer the picked one is dropped.
    if (!self || !m_previews.isLatest(ticket))
        co_return;
    // Comes after the ticket check, so that an error about a file no longer picked is not shown.
    if (failed(result))
        co_return;
    m_preview = repository->asMap(result.value());
    emit changed();
}

// Commits the import once a preview has found something to import. It asks first, then runs as a
// long job and clears the picked file and its preview on success.
QCoro::Task<void> BackupController::startExcelMigration()
{
    if (migrationRunning() || busy() || !gate(QStringLiteral("update")))
        co_return;
    const AppLocalizations &loc = AppLocalizations::of();
    // A missing count of valid rows reads as 0 and blocks the import like a real zero. The path is
    // needed too, because the file is uploaded again for the commit.
    if (!m_preview || systemInt(m_preview->value(QStringLiteral("validRows"))).value_or(0) <= 0 || !m_pickedPath) {
        Utils::showSnackBar(loc.sysMigPreviewFirst(), SnackBarType::info);
        co_return;
    }
    QPointer<BackupController> self(this);
    QCoro::Task<bool> asked = systemConfirm(loc.sysMigWipeTitle(), loc.sysMigWipeBody());
    const bool confirmed = co_await std::move(asked);
    // The wait for the answer leaves time for a preview to start, so the flag and the path are
    // checked again before the path is read.
    if (!self || !confirmed || m_migRunning || !m_pickedPath)
        co_return;
    // The preview and the sample wait while the import runs.
    auto running = leaseOn(m_migRunning);
    MultipartForm form = bkSpreadsheetForm(*m_pickedPath, m_pickedName.value_or(QString()), cryIds());
    form.fields.insert(QStringLiteral("confirm"), QStringLiteral("true"));
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    WritePath::Write write;
    write.send = [repository, form, job = jobs()->longJob()] {
        return repository->runJob(kBkCommitPath, QVariant(), form, job);
    };
    write.running = loc.sysMigJobCommitting();
    write.doneText = [](const QVariant &body) {
        const QVariantMap answer = ServerConnection::system()->asMap(body);
        // A count that is absent or null shows as "0", so the closing message has no gaps.
        const auto count = [&answer](const char *key) {
            const QVariant value = answer.value(QLatin1String(key));
            return figureInLocaleDigits(value.isNull() || !value.isValid() ? QStringLiteral("0")
                                                                           : systemTextForm(value));
        };
        return AppLocalizations::of().sysMigDone(count("customersCreated"), count("openingLines"));
    };
    QCoro::Task<std::optional<QVariant>> committing = runJob(std::move(write));
    const std::optional<QVariant> done = co_await std::move(committing);
    if (!self || !done)
        co_return;
    // Reached only when the job gave an answer, so a failed import keeps its file and preview for
    // another try. After a success the next import needs a new file and a new preview.
    m_preview.reset();
    m_pickedPath.reset();
    m_pickedName.reset();
    m_previews.invalidate();
    emit changed();
}
