/*
 * Builds three tabs of widgets over one BackupController and keeps them in step with it. The
 * constructor builds the tabs once, connects the controller's changed signal to render() and calls
 * render() by hand for the first view. From then on a press or an edit goes to the controller, and
 * the page redraws from the controller's state when changed arrives. render() ends in
 * renderMigration(), which fills the spreadsheet tab. The flag m_filling marks the times when that
 * code, not the user, alters the currency list. The widgets must exist before the first render(),
 * because it uses them without null checks.
 */
#include "presentation/pages/system/backup/backup_page.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/backup/backup_controller.h"
#include "presentation/pages/system/common/list_page/selectable_list.h"
#include "presentation/pages/system/common/page_frame/system_page_frame.h"
#include "presentation/pages/system/common/page_frame/system_state_stack.h"
#include "presentation/pages/system/common/system_date_time.h"
#include "presentation/shared/write/write_status.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/list/line_text_delegate.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/server_list_model.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/page/frame_shortcuts.h"
#include "presentation/widgets/page/ops_form_section.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/page/system_section_header.h"
#include "presentation/widgets/plain_label.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>

namespace {
// The controller's inline static is defined earlier in this translation unit, through the include,
// so it is initialised before this copy is made.
const QString kBkResource = BackupController::kResource;
// Each currency item keeps its server id under this role. Roles from Qt::UserRole up belong to the
// application, so the id cannot clash with a role that Qt uses itself.
constexpr int kBkIdRole = Qt::UserRole + 1;

QString bkOrDash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("\u2014") : text;
}

// A tinted box with a warning icon and its text.
QFrame *bkNotice(const QString &text, QRgb tone, QRgb fill, const QString &name)
{
    // Created without a parent: the layout it is later added to hands it to the widget that owns
    // that layout.
    auto *box = new QFrame;
    box->setObjectName(name);
    // QLabel is itself a QFrame, so the frame rule is tied to the object name; a plain QFrame rule
    // would also box the icon and the text. The name must therefore be usable as a style sheet id.
    box->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 8px; }"
                                      "QFrame#%1 QLabel { color: %4; background: transparent; border: none; }")
                           .arg(name, AppColors::css(fill), AppColors::css(tone), AppColors::css(AppColors::darkText)));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(8);
    auto *icon = new QLabel;
    icon->setPixmap(AppIcons::icon(QStringLiteral("warning_amber"), tone).pixmap(20, 20));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto *label = new PlainLabel(text);
    label->setWordWrap(true);
    row->addWidget(label, 1);
    return box;
}

// Stacks the parts from top to bottom in the order given. The frame becomes the parent of each
// part through its layout, so the caller must not delete them or place them elsewhere.
QFrame *bkCard(const QList<QWidget *> &parts)
{
    auto *frame = new QFrame;
    frame->setProperty("kitCard", QStringLiteral("section"));
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(14, 10, 14, 10);
    column->setSpacing(8);
    for (QWidget *part : parts)
        column->addWidget(part);
    return frame;
}

// Starts without text; renderMigration() writes label and figure into it once there is a preview.
QLabel *bkChip(const QString &name, QRgb tone)
{
    auto *label = new PlainLabel;
    label->setObjectName(name);
    // One argument fills both places of %1, so text and border share the same tone.
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; border: 1px solid %1; border-radius: 10px; padding: 2px 10px; }")
                             .arg(AppColors::css(tone)));
    return label;
}

// The content should already have its layout when it comes here, as Qt asks for setWidget(), which
// also takes ownership of it.
QScrollArea *bkScrolling(QWidget *content)
{
    auto *scroll = new QScrollArea;
    // Lets the content follow the width of the viewport, so that word-wrapped labels break their
    // lines instead of keeping a fixed width.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(content);
    return scroll;
}
} // namespace

// A null controller is accepted: the tabs are still built, the handlers do nothing and render()
// returns at once.
BackupPage::BackupPage(BackupController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("backupPage"));
    const AppLocalizations &loc = AppLocalizations::of();

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("backupTabs"));
    m_tabs->setDocumentMode(true);
    m_tabs->addTab(buildHistory(), loc.sysBkHistoryTabShort());
    m_tabs->addTab(buildOptions(), loc.sysBkOptionsTabShort());
    m_tabs->addTab(buildMigration(), loc.sysBkMigrationTabShort());
    // The stack gets the finished tabs and a retry made from the controller; render() later tells
    // it whether loading, an error or the tabs apply.
    m_stack = new SystemStateStack(m_tabs, systemRetry(controller));

    m_scaffold = systemPageFrame(this, loc.sysBackupFile(), m_stack, controller);
    // Runs once per tab, after the builders have placed their fields and buttons in the layouts.
    for (int tab = 0; tab < m_tabs->count(); ++tab)
        keepTabOrderFromLayout(m_tabs->widget(tab));

    // With the page as receiver, Qt drops the connection when the page is destroyed, so a
    // controller that lives longer does not call into a dead page.
    if (m_controller)
        connect(m_controller, &PageController::changed, this, &BackupPage::render);
    // Shows what the controller already holds; without this call the page would keep its initial
    // values until the next changed signal.
    render();
}

QWidget *BackupPage::buildHistory()
{
    const AppLocalizations &loc = AppLocalizations::of();
    // The handlers capture this QPointer by value. It turns null when the controller is destroyed,
    // so each handler tests it when it runs, not when it is built.
    const QPointer<BackupController> c = m_controller;

    // A click handler cannot await, so the coroutine is started and left to run. Its effects come
    // back to the page through the controller's changed signal.
    m_create = new CustomButton(ButtonType::greenFill, loc.sysBkCreateFile(), [c] {
        if (c)
            fireAndForget(c->createBackup());
    });
    m_create->setObjectName(QStringLiteral("backupCreate"));
    OpsFormShell::fitToToolbar(m_create);
    // The button is tagged here and sits inside the tab by the time FrameShortcuts::install(tab)
    // runs at the end of this builder.
    FrameShortcuts::tag(m_create->button(), FrameShortcuts::Action::newVoucher);
    m_download = OpsFormShell::outlinedButton(loc.sysBkDownload(), QStringLiteral("download"),
                                              QStringLiteral("backupDownload"), AppColors::primaryBlue);
    connect(m_download, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->downloadSelected());
    });
    m_restoreHistory = OpsFormShell::outlinedButton(loc.sysBkRestoreFromHistory(), QStringLiteral("restore"),
                                                    QStringLiteral("backupRestoreHistory"), AppColors::primaryBlue);
    connect(m_restoreHistory, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->restoreFromHistory());
    });
    m_restoreFile = OpsFormShell::outlinedButton(loc.sysBkRestoreBySelection(), QStringLiteral("upload_file"),
                                                 QStringLiteral("backupRestoreFile"), AppColors::primaryBlue);
    connect(m_restoreFile, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->restoreBySelection());
    });
    m_count = new PlainLabel;
    m_count->setObjectName(QStringLiteral("backupCount"));

    auto *actions = new QWidget;
    actions->setObjectName(QStringLiteral("backupToolbar"));
    auto *actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(12, 8, 12, 4);
    actionRow->setSpacing(8);
    // The gates name an action on the shared resource: create for a new backup, update for both
    // restores.
    actionRow->addWidget(new PermissionGate(kBkResource, QStringLiteral("create"), m_create));
    actionRow->addWidget(m_download);
    actionRow->addWidget(new PermissionGate(kBkResource, QStringLiteral("update"), m_restoreHistory));
    actionRow->addWidget(new PermissionGate(kBkResource, QStringLiteral("update"), m_restoreFile));
    actionRow->addStretch(1);
    actionRow->addWidget(m_count);

    // The field starts empty. An edit goes to the controller, and render() writes the controller's
    // date back into the field.
    m_from = new SystemDateField(loc.sysFilterFrom(), QString(), [c](const QString &date) {
        if (c)
            c->setFromDate(date);
    });
    m_from->setObjectName(QStringLiteral("backupFrom"));
    m_from->setMinimumWidth(170);
    m_to = new SystemDateField(loc.sysFilterTo(), QString(), [c](const QString &date) {
        if (c)
            c->setToDate(date);
    });
    m_to->setObjectName(QStringLiteral("backupTo"));
    m_to->setMinimumWidth(170);
    m_search = OpsFormShell::outlinedButton(loc.search(), QStringLiteral("search"), QStringLiteral("backupSearch"),
                                            AppColors::primaryBlue);
    connect(m_search, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->search());
    });
    auto *filters = new QWidget;
    auto *filterRow = new QHBoxLayout(filters);
    filterRow->setContentsMargins(12, 0, 12, 4);
    filterRow->setSpacing(8);
    filterRow->addWidget(m_from);
    filterRow->addWidget(m_to);
    filterRow->addWidget(m_search, 0, Qt::AlignBottom);
    filterRow->addStretch(1);

    // The controller's own model is shown directly, so the rows are not copied into the page.
    // Without a controller an empty model owned by the page takes its place, as the cards and the
    // list below both need one.
    ServerListModel *rows = c ? c->historyModel() : new ServerListModel(this);
    // Turns one history row into a card. The function outlives this builder, so it fetches the
    // texts at each call and captures just the guarded controller.
    m_cards = new RecordCardsModel(rows, [c](const QVariantMap &row) {
        const AppLocalizations &l = AppLocalizations::of();
        RecordCard entry;
        entry.title = systemDateTimeText(row.value(QStringLiteral("dateTime")));
        entry.titleLeftToRight = true;
        entry.titleBold = true;
        // Isolated rather than marked left to right: the name is the column
        // that takes the table's spare width.
        const QString name = systemStr(row.value(QStringLiteral("filename")));
        entry.subtitle = name.isEmpty() ? bkOrDash(name) : ltrIsolate(name);
        const bool success = systemBool(row.value(QStringLiteral("success")));
        const bool usable = systemBool(row.value(QStringLiteral("usable")));
        // The two marks differ on purpose of tone: a backup that did not succeed shows a cross in
        // the negative tone, while a file that is not usable shows a muted dash.
        entry.lines = {
            {l.sysBkSuccess(), success ? QStringLiteral("\u2713") : QStringLiteral("\u2717"), false,
             success ? CardTone::positive : CardTone::negative},
            {l.sysBkAvailableOnServer(), usable ? QStringLiteral("\u2713") : QStringLiteral("\u2014"), false,
             usable ? CardTone::positive : CardTone::muted},
        };
        // Rows are matched by file name, not by index, so rows that share a name are marked
        // together. With no selection, no card is marked.
        entry.selected = c && c->selectedFileName()
                        && *c->selectedFileName() == systemTextForm(row.value(QStringLiteral("filename")));
        return entry;
    }, this);
    m_history = new RecordListArea(rows, m_cards, loc.sysBkNoRecords());
    m_history->setObjectName(QStringLiteral("backupHistory"));
    m_history->setColumnHeadings(loc.sysDate(), loc.sysBackupFile());
    // The pressed index is turned into the row's data before it goes to the controller. The mark
    // on the card follows later, when render() sees that the selected name has changed.
    selectRowOnPress(m_history, this, [this, c](int row) {
        if (c)
            c->selectRow(m_history->rowAt(row));
    });

    auto *tab = new QWidget;
    auto *column = new QVBoxLayout(tab);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(actions);
    // jobs() is called on the controller, so the status line is left out when there is none.
    if (c) {
        auto *status = new WriteStatus(c->jobs());
        status->setObjectName(QStringLiteral("backupJobStatus"));
        auto *statusRow = new QHBoxLayout;
        statusRow->setContentsMargins(12, 0, 12, 0);
        statusRow->addWidget(status);
        column->addLayout(statusRow);
    }
    column->addWidget(filters);
    auto *warning = bkNotice(loc.sysBkRestoreWarning(), AppColors::orange, AppColors::cream, QStringLiteral("backupWarning"));
    auto *warningRow = new QHBoxLayout;
    warningRow->setContentsMargins(12, 0, 12, 0);
    warningRow->addWidget(warning);
    column->addLayout(warningRow);
    auto *listRow = new QVBoxLayout;
    listRow->setContentsMargins(12, 0, 12, 8);
    auto *heading = new SystemSectionHeader(loc.sysBkHistoryTab());
    listRow->addWidget(heading);
    // The stretch gives the list the height that the toolbar, filters and warning leave over.
    listRow->addWidget(m_history, 1);
    column->addLayout(listRow, 1);
    FrameShortcuts::install(tab);
    return tab;
}

QWidget *BackupPage::buildOptions()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<BackupController> c = m_controller;
    // Left to right, so that typed digits keep their order and side in a right-to-left language
    // too.
    SystemTextField::Options number;
    number.textDirection = Qt::LeftToRight;
    // The three fields work on the controller's own TextController objects. That is why render()
    // does not set them: the typed text is already where saveOptions() can reach it.
    m_days = new SystemTextField(loc.sysBkIntervalDay(), c ? c->dayController() : nullptr, number);
    m_days->setObjectName(QStringLiteral("backupDays"));
    m_hours = new SystemTextField(loc.sysBkIntervalHour(), c ? c->hourController() : nullptr, number);
    m_hours->setObjectName(QStringLiteral("backupHours"));
    m_minutes = new SystemTextField(loc.sysBkIntervalMinute(), c ? c->minuteController() : nullptr, number);
    m_minutes->setObjectName(QStringLiteral("backupMinutes"));
    auto *intervals = new QWidget;
    auto *intervalRow = new QHBoxLayout(intervals);
    intervalRow->setContentsMargins(0, 0, 0, 0);
    intervalRow->setSpacing(12);
    intervalRow->addWidget(m_days);
    intervalRow->addWidget(m_hours);
    intervalRow->addWidget(m_minutes);
    // The false here is a placeholder until render() sets the switch from autoEnabled().
    m_auto = new SystemSwitchTile(loc.sysBkEnableAuto(), false, [c](bool on) {
        if (c)
            c->setAutoEnabled(on);
    });
    m_auto->setObjectName(QStringLiteral("backupAuto"));
    m_saveOptions = new CustomButton(ButtonType::greenFill, loc.sysSave(), [c] {
        // render() does not disable this button, so a press while the controller is busy is turned
        // away here.
        if (c && !c->busy())
            fireAndForget(c->saveOptions());
    });
    m_saveOptions->setObjectName(QStringLiteral("backupSaveOptions"));
    OpsFormShell::fitToToolbar(m_saveOptions);
    FrameShortcuts::tag(m_saveOptions->button(), FrameShortcuts::Action::save);

    auto *content = new QWidget;
    // Caps the form's width. In a tab 1000 pixels wide the form takes 720 and the other 280 go to
    // the empty stretch beside it.
    content->setMaximumWidth(720);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 12);
    if (c) {
        // Follows writes(), whereas the history and migration tabs follow jobs(), so saving the
        // schedule reports separately from backups, restores and the import.
        auto *status = new WriteStatus(c->writes());
        status->setObjectName(QStringLiteral("backupOptionsStatus"));
        column->addWidget(status);
    }
    column->addWidget(new OpsFormSection(loc.sysBkOptionsTab(), {intervals, m_auto}));
    column->addWidget(m_saveOptions, 0, Qt::AlignLeading);
    column->addStretch(1);
    auto *tab = new QWidget;
    auto *outer = new QHBoxLayout(tab);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(content, 1);
    outer->addStretch(0);
    FrameShortcuts::install(tab);
    return tab;
}

QWidget *BackupPage::buildMigration()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<BackupController> c = m_controller;

    // The same pale red fill marks the failed lines of the preview.
    auto *wipe = bkNotice(loc.sysMigWipeNotice(), AppColors::red, 0xFFFDECEC, QStringLiteral("migrationWarning"));

    auto *modeExcel = new PlainLabel(loc.sysMigModeExcel());
    QFont bold = modeExcel->font();
    bold.setBold(true);
    modeExcel->setFont(bold);
    // The second mode is a grey label with no control attached, so nothing on this tab can choose
    // it.
    auto *modeFile = new PlainLabel(loc.sysMigModeFdbDisabled());
    modeFile->setWordWrap(true);
    modeFile->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::mutedGrey)));
    auto *modes = bkCard({modeExcel, modeFile});

    QList<QWidget *> steps{new SystemSectionHeader(loc.sysMigModeExcel())};
    const QStringList stepTexts{loc.sysMigStepSelectCry(), loc.sysMigStepDownload(), loc.sysMigStepFill(),
                                loc.sysMigStepImport()};
    // The index starts at 0 and the shown number at 1: i = 0 gives step 1 and i = 3 gives step 4.
    for (int i = 0; i < stepTexts.size(); ++i) {
        auto *line = new PlainLabel(wholeNumberText(i + 1) + QStringLiteral(". ") + stepTexts.at(i));
        line->setWordWrap(true);
        steps << line;
    }
    steps << new SystemSectionHeader(loc.sysMigAccountingCurrencies());
    m_currencies = new QListWidget;
    LineTextDelegate::install(m_currencies);
    m_currencies->setObjectName(QStringLiteral("migrationCurrencies"));
    m_currencies->setMaximumHeight(180);
    // itemChanged fires for changes made by code as well as by the user, hence the m_filling test.
    connect(m_currencies, &QListWidget::itemChanged, this, [this, c](QListWidgetItem *item) {
        if (!c || m_filling || !item)
            return;
        const qint64 id = item->data(kBkIdRole).toLongLong();
        const bool ticked = item->checkState() == Qt::Checked;
        // toggleCry() flips the id, so it is called only when box and controller disagree. If 3 is
        // selected and its box is unticked, the id is toggled; if the box is ticked already, a
        // call would wrongly drop it.
        if (ticked != c->selectedCurrencyIds().contains(id))
            c->toggleCry(id);
    });
    // Stands in for the list when there are no currencies; renderMigration() shows one of the two.
    m_noCurrencies = new PlainLabel(QStringLiteral("\u2014"));
    m_noCurrencies->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::mutedGrey)));
    steps << m_currencies << m_noCurrencies;

    m_sample = OpsFormShell::outlinedButton(loc.sysMigDownloadSample(), QStringLiteral("download"),
                                            QStringLiteral("migrationSample"), AppColors::primaryBlue);
    connect(m_sample, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->downloadSampleExcel());
    });
    m_pick = OpsFormShell::outlinedButton(loc.sysMigSelectExcel(), QStringLiteral("upload_file"),
                                          QStringLiteral("migrationPick"), AppColors::primaryBlue);
    connect(m_pick, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->pickExcel());
    });
    m_file = new PlainLabel;
    m_file->setObjectName(QStringLiteral("migrationFile"));
    m_preview = OpsFormShell::outlinedButton(loc.sysMigPreview(), QStringLiteral("visibility"),
                                             QStringLiteral("migrationPreview"), AppColors::primaryBlue);
    connect(m_preview, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->runPreview());
    });
    auto *buttons = new QWidget;
    auto *buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(8);
    buttonRow->addWidget(m_sample);
    buttonRow->addWidget(m_pick);
    // The file name takes the spare width, which pushes the preview button to the far end of the
    // row.
    buttonRow->addWidget(m_file, 1);
    buttonRow->addWidget(m_preview);
    steps << buttons;
    auto *stepsCard = bkCard(steps);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    column->addWidget(wipe);
    if (c) {
        auto *status = new WriteStatus(c->jobs());
        status->setObjectName(QStringLiteral("migrationJobStatus"));
        column->addWidget(status);
    }
    column->addWidget(modes);
    column->addWidget(stepsCard);
    column->addWidget(buildPreviewCard());
    column->addStretch(1);
    // Wrapped last, when the content has its layout and its cards.
    return bkScrolling(content);
}

QWidget *BackupPage::buildPreviewCard()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<BackupController> c = m_controller;
    m_totalChip = bkChip(QStringLiteral("migrationTotalRows"), AppColors::slate700);
    m_validChip = bkChip(QStringLiteral("migrationValidRows"), AppColors::green);
    m_errorChip = bkChip(QStringLiteral("migrationErrorRows"), AppColors::red);
    // The start button lives inside the preview card, so hiding the card for lack of a preview
    // also takes the button away.
    m_start = new CustomButton(ButtonType::greenFill, loc.sysMigStart(), [c] {
        if (c)
            fireAndForget(c->startExcelMigration());
    });
    m_start->setObjectName(QStringLiteral("migrationStart"));
    OpsFormShell::fitToToolbar(m_start);
    auto *chips = new QWidget;
    auto *chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(8);
    chipRow->addWidget(m_totalChip);
    chipRow->addWidget(m_validChip);
    chipRow->addWidget(m_errorChip);
    chipRow->addStretch(1);
    chipRow->addWidget(m_start);
    m_lines = new QListWidget;
    LineTextDelegate::install(m_lines);
    m_lines->setObjectName(QStringLiteral("migrationPreviewLines"));
    m_lines->setMinimumHeight(200);
    m_lines->setWordWrap(true);
    m_previewCard = bkCard({chips, m_lines});
    m_previewCard->setObjectName(QStringLiteral("migrationPreviewCard"));
    return m_previewCard;
}

// Gives the chips in the order total, valid, error. It tests isHidden() and not isVisible(), since
// a chip that has been shown does not count as hidden merely because its card or tab is out of
// view. After a preview with errorRows 0 the error chip is left out.
QList<QLabel *> BackupPage::previewChips() const
{
    QList<QLabel *> shown;
    for (QLabel *label : {m_totalChip, m_validChip, m_errorChip}) {
        if (!label->isHidden())
            shown << label;
    }
    return shown;
}

// The page keeps no loading or error flag of its own; this and the two methods below ask the stack
// that render() last set.
bool BackupPage::showsLoadingBody() const
{
    return m_stack->showsLoading();
}

bool BackupPage::showsErrorBody() const
{
    return m_stack->showsError();
}

SystemErrorBody *BackupPage::errorBody() const
{
    return m_stack->errorBody();
}

// Runs on each changed signal, so it may be called often and must be repeatable: it copies the
// controller's state into the widgets and starts no work.
void BackupPage::render()
{
    BackupController *c = m_controller;
    if (!c)
        return;
    const AppLocalizations &loc = AppLocalizations::of();
    // An error takes over the body only while there is no history to show. With 0 rows and an
    // error text, failed is true; with 5 rows it is false and the tabs stay in view.
    const bool failed = !c->error().isEmpty() && c->historyRows().isEmpty();
    m_stack->showState(c->loading(), failed, c->error());

    m_from->setValue(c->fromDate());
    m_to->setValue(c->toDate());
    // A count in the catalogue's digits, as the registers show theirs.
    m_count->setText(labelledNumber(loc.sysCount(), c->historyRows().size()));
    // The mark is part of the formatted card, and a new selection leaves the row data as it was,
    // so the cards are formatted again here. Comparing with the last name shown avoids that work
    // on other renders.
    if (m_selectedShown != c->selectedFileName()) {
        m_selectedShown = c->selectedFileName();
        m_cards->reformat();
    }
    m_auto->setValue(c->autoEnabled());
    // While one of the backups' jobs runs (from this page or an earlier one),
    // none is offered again.
    const bool jobRuns = c->jobs()->busy();
    // The casts give the braced list a single element type, which the loop needs. One flag covers
    // both tabs, so a running import also blocks a new backup or a restore.
    for (QWidget *job : {static_cast<QWidget *>(m_create), static_cast<QWidget *>(m_restoreHistory),
                         static_cast<QWidget *>(m_restoreFile), static_cast<QWidget *>(m_start)})
        job->setEnabled(!jobRuns);
    renderMigration();
}

// Called from render() alone, after its null check, and so uses the controller without testing it
// again.
void BackupPage::renderMigration()
{
    BackupController *c = m_controller;
    const AppLocalizations &loc = AppLocalizations::of();

    QString shown;
    // Joins the labels into one string that stands for the list as shown. The separator keeps
    // "AB", "C" apart from "A", "BC". Comparing it lets the items, and with them the scroll
    // position, stay when nothing has changed.
    for (const QVariantMap &row : c->migrationCurrencies())
        shown += BackupController::cryLabel(row) + QChar(1);
    if (shown != m_currenciesShown) {
        m_currenciesShown = shown;
        // Without this flag, storing the id of a new item would reach the itemChanged handler
        // while its box is still unticked. If id 3 were selected, the handler would see a mismatch
        // and toggle 3 off.
        m_filling = true;
        m_currencies->clear();
        for (const QVariantMap &row : c->migrationCurrencies()) {
            // A row without a readable id is left out, as its box could not be tied to a
            // selection.
            const std::optional<qint64> id = systemInt(row.value(QStringLiteral("id")));
            if (!id)
                continue;
            auto *item = new QListWidgetItem(BackupController::cryLabel(row), m_currencies);
            item->setData(kBkIdRole, *id);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        }
        m_filling = false;
    }
    // Ticks are set on each render, even when the items are kept, because the selection can change
    // while the labels stay the same.
    m_filling = true;
    for (int i = 0; i < m_currencies->count(); ++i) {
        QListWidgetItem *item = m_currencies->item(i);
        const bool ticked = c->selectedCurrencyIds().contains(item->data(kBkIdRole).toLongLong());
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
    m_filling = false;
    m_currencies->setVisible(m_currencies->count() > 0);
    m_noCurrencies->setVisible(m_currencies->count() == 0);

    m_file->setText(c->pickedFileName() ? ltrIsolate(*c->pickedFileName()) : loc.sysMigNoFile());

    const std::optional<QVariantMap> preview = c->preview();
    // Without a preview the card is hidden and the rest is skipped, so its old texts remain unseen
    // until the next preview overwrites them.
    m_previewCard->setVisible(preview.has_value());
    if (!preview)
        return;
    // The server's figures as sent, in the language's digits; none reads 0.
    const auto figure = [](const QVariant &value) {
        return figureInLocaleDigits(value.isNull() || !value.isValid() ? QStringLiteral("0") : systemTextForm(value));
    };
    // Looks a key up in the preview; a missing key yields an invalid QVariant, which figure()
    // turns into 0.
    const auto asSent = [&preview, &figure](const char *key) { return figure(preview->value(QLatin1String(key))); };
    m_totalChip->setText(loc.sysMigTotalRows() + QStringLiteral(": ") + asSent("totalRows"));
    m_validChip->setText(loc.sysMigValidRows() + QStringLiteral(": ") + asSent("validRows"));
    // A count that cannot be read as a whole number is taken as 0, which hides the error chip.
    const bool errors = systemInt(preview->value(QStringLiteral("errorRows"))).value_or(0) > 0;
    m_errorChip->setText(loc.sysMigErrorRows() + QStringLiteral(": ") + asSent("errorRows"));
    m_errorChip->setVisible(errors);

    // The lines are built anew on each render with a preview, so pointers to earlier items must
    // not be kept.
    m_lines->clear();
    for (const QVariantMap &line : systemNormalizeMapList(preview->value(QStringLiteral("rows")))) {
        const QVariant number = line.value(QStringLiteral("rowNo"));
        // A missing row number shows a dash and not 0, which would look like a real row.
        const QString shownNumber =
            number.isNull() || !number.isValid() ? QStringLiteral("\u2014") : figureInLocaleDigits(systemTextForm(number));
        QString text = QStringLiteral("#") + shownNumber
                       + QStringLiteral("  ") + systemStr(line.value(QStringLiteral("customer")));
        QStringList pieces;
        const QVariant balances = line.value(QStringLiteral("balances"));
        // Anything but a list leaves pieces empty, and the line of balances is then dropped.
        // Entries in the list that are not maps are passed over.
        if (balances.typeId() == QMetaType::QVariantList) {
            for (const QVariant &balance : balances.toList()) {
                if (balance.typeId() != QMetaType::QVariantMap)
                    continue;
                const QVariantMap b = balance.toMap();
                // Symbol USD with value 10 gives "USD=10"; with no value it gives "USD=0".
                pieces << systemTextForm(b.value(QStringLiteral("symbol"))).trimmed() + QStringLiteral("=")
                              + figure(b.value(QStringLiteral("value")));
            }
        }
        // The joined balances are isolated as one run, so right-to-left text around them does not
        // reorder symbols and amounts.
        if (!pieces.isEmpty())
            text += QLatin1Char('\n') + ltrIsolate(pieces.join(itemSeparator()));
        const QString error = systemStr(line.value(QStringLiteral("error")));
        // The last line is the server's error, or a tick when there is none. Row 4 without an
        // error thus starts with "#4" and the customer, then has its balances if it has some, and
        // ends with the tick.
        text += QLatin1Char('\n') + (error.isEmpty() ? QStringLiteral("\u2713") : error);
        auto *item = new QListWidgetItem(text, m_lines);
        item->setForeground(QColor(error.isEmpty() ? AppColors::darkText : AppColors::red));
        if (!error.isEmpty())
            item->setBackground(QColor(0xFFFDECEC));
    }
}
