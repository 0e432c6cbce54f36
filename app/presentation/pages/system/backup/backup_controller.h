#pragma once

#include "core/async/latest_answer.h"
#include "core/network/api_result.h"
#include "core/network/api_service.h"
#include "presentation/pages/system/common/system_feature_controller.h"
#include "presentation/shared/write/write_path.h"

#include <QStringList>
#include <QByteArray>
#include <QList>
#include <QVariantMap>

#include <optional>

class ServerListModel;
class TextController;

// The server's backups: the history with its date filter, a new backup, the
// download, both restores and the automatic schedule; and the import of prior
// books from a spreadsheet (the migration tab).
class BackupController : public SystemFeatureController
{
    Q_OBJECT
public:
    static inline const QString kResource = QStringLiteral("backupFile");
    static inline const QString kMenuKey = QStringLiteral("backupFile");
    static inline const QString kSampleName = QStringLiteral("migration-sample.xlsx");

    explicit BackupController(QObject *parent = nullptr);

    // History.
    const QList<QVariantMap> &historyRows() const { return m_rows; }
    ServerListModel *historyModel() const { return m_historyModel; }
    std::optional<QString> selectedFileName() const { return m_selected; }
    // The first row whose "filename" is the selected name.
    std::optional<QVariantMap> selectedRow() const;
    // A download or a job runs: the history's actions wait.
    bool working() const;
    QString fromDate() const { return m_fromDate; }
    QString toDate() const { return m_toDate; }
    void setFromDate(const QString &apiDate);
    void setToDate(const QString &apiDate);
    void selectRow(const QVariantMap &row);

    // Schedule.
    bool autoEnabled() const { return m_autoEnabled; }
    void setAutoEnabled(bool on);
    std::optional<QString> startTime() const { return m_startTime; }
    TextController *dayController() const { return m_days; }
    TextController *hourController() const { return m_hours; }
    TextController *minuteController() const { return m_minutes; }

    // Migration.
    const QList<QVariantMap> &migrationCurrencies() const { return m_migCurrencies; }
    const QList<qint64> &selectedCurrencyIds() const { return m_selectedCry; }
    std::optional<QString> pickedFilePath() const { return m_pickedPath; }
    std::optional<QString> pickedFileName() const { return m_pickedName; }
    std::optional<QVariantMap> preview() const { return m_preview; }
    // The import or another of the backups' jobs runs.
    bool migrationRunning() const;
    // The ticked ids as the server takes them: "3,4".
    QString cryIds() const;
    void toggleCry(qint64 id);

    QCoro::Task<void> load() override;
    QCoro::Task<void> search();
    QCoro::Task<void> saveOptions();
    QCoro::Task<void> createBackup();
    QCoro::Task<void> downloadSelected();
    QCoro::Task<void> restoreFromHistory();
    QCoro::Task<void> restoreBySelection();
    QCoro::Task<void> downloadSampleExcel();
    QCoro::Task<void> pickExcel();
    // A picked spreadsheet: its name, and no preview of an earlier file.
    void takeExcel(const QString &path);
    QCoro::Task<void> runPreview();
    QCoro::Task<void> startExcelMigration();

    // "USD — Dollar", "USD", "Dollar" or "#9".
    static QString cryLabel(const QVariantMap &row);
    // The new backup's message: the name and size in MB after the text.
    static QString createdMessage(const QString &fileName, double bytes);
    // A schedule field as saved: the typed whole number within 0..upper; anything else 0.
    static int clampedInterval(const QString &typed, int upper);
    // The name a downloaded backup is saved under: the last part of the
    // server's name; none for an empty name, "." or "..".
    static std::optional<QString> downloadName(const QString &baseName);
    // The kinds of backup file the page works with; a downloaded backup of
    // any other kind is kept as a plain file that the desktop never opens.
    static inline const QStringList kDumpKinds{QStringLiteral("dump")};
    static bool isDumpKind(const QString &name);
    // name with its kind taken off ("notes.desktop" -> "notes_desktop").
    static QString plainFileName(const QString &name);
    // A size as the restore question shows it: "30.0 MB".
    static QString megabytesText(double bytes);

private:
    QCoro::Task<void> loadOptions();
    QCoro::Task<void> loadMigrationCurrencies();
    bool gate(const QString &action) const;
    // The usable row with its server name, or the message and none.
    std::optional<QVariantMap> usableSelection() const;
    // Holds flag (working, migration running) for one action; none while it is held.
    std::optional<BusyLease> leaseOn(bool &flag);
    // A failed answer shows its message.
    template<typename T>
    bool failed(const ApiResult<T> &result)
    {
        if (!result.isFailure())
            return false;
        showError(result.error());
        return true;
    }
    // A write's outcome: true when nothing was sent or it failed (shown).
    bool failed(const WritePath::Outcome &done);
    // Asks before a restore from the file called name, of bytes when known.
    QCoro::Task<bool> confirmRestore(QString title, QString name, std::optional<qint64> bytes = std::nullopt);
    // A restore as a job: its texts and look-up around the send.
    static WritePath::Write restoreJob(WritePath::Write write);
    // The whole history read again, for a job whose answer never came.
    static QCoro::Task<PostInDoubt::Found> lookUpHistory();
    QCoro::Task<PostInDoubt::Found> lookUpOptions();
    void showHistory(QList<QVariantMap> rows);
    // Saves a downloaded file under name in the private folder and offers it.
    QCoro::Task<void> shareDownloaded(QString name, QByteArray bytes, bool openable = true);
    QCoro::Task<void> restoreFile(QString path);

    QList<QVariantMap> m_rows;
    ServerListModel *m_historyModel;
    std::optional<QString> m_selected;
    bool m_working = false;
    QString m_fromDate;
    QString m_toDate;
    bool m_autoEnabled = false;
    std::optional<QString> m_startTime;
    TextController *m_days;
    TextController *m_hours;
    TextController *m_minutes;

    QList<QVariantMap> m_migCurrencies;
    QList<qint64> m_selectedCry;
    std::optional<QString> m_pickedPath;
    std::optional<QString> m_pickedName;
    std::optional<QVariantMap> m_preview;
    bool m_migRunning = false;
    // A file picked while a preview runs: that preview's answer is dropped.
    LatestAnswer m_previews;
};
