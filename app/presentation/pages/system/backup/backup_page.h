/*
 * Declares a widget that shows a controller's state and passes the user's actions on to it. The
 * page holds the controller weakly and does not own it, while its child widgets are owned through
 * Qt's parent tree. The private builders run once, from the constructor; after that render()
 * carries the controller's state into the widgets.
 */
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class BackupController;
class CustomButton;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class RecordCardsModel;
class RecordListArea;
class SystemDateField;
class SystemErrorBody;
class SystemPageScaffold;
class SystemStateStack;
class SystemSwitchTile;
class SystemTextField;

// The server's backups in three tabs: the history with its actions, the
// automatic schedule, and the spreadsheet import.
class BackupPage : public QWidget
{
    Q_OBJECT
public:
    // The controller may be null, and may also be destroyed before the page.
    explicit BackupPage(BackupController *controller, QWidget *parent = nullptr);

    // Null once the controller is gone, so callers must test it.
    BackupController *controller() const { return m_controller; }
    bool showsLoadingBody() const;
    bool showsErrorBody() const;
    SystemErrorBody *errorBody() const;
    QTabWidget *tabs() const { return m_tabs; }

    // History.
    SystemDateField *fromField() const { return m_from; }
    SystemDateField *toField() const { return m_to; }
    QPushButton *searchButton() const { return m_search; }
    RecordListArea *historyList() const { return m_history; }
    CustomButton *createButton() const { return m_create; }
    QPushButton *downloadButton() const { return m_download; }
    QPushButton *restoreHistoryButton() const { return m_restoreHistory; }
    QPushButton *restoreFileButton() const { return m_restoreFile; }
    QLabel *countLabel() const { return m_count; }

    // Schedule.
    SystemTextField *dayField() const { return m_days; }
    SystemTextField *hourField() const { return m_hours; }
    SystemTextField *minuteField() const { return m_minutes; }
    SystemSwitchTile *autoSwitch() const { return m_auto; }
    CustomButton *saveOptionsButton() const { return m_saveOptions; }

    // Migration.
    QListWidget *currencyList() const { return m_currencies; }
    QPushButton *sampleButton() const { return m_sample; }
    QPushButton *pickButton() const { return m_pick; }
    QLabel *fileLabel() const { return m_file; }
    QPushButton *previewButton() const { return m_preview; }
    QWidget *previewCard() const { return m_previewCard; }
    // The chips that are not hidden; the error chip is missing when the preview counts no errors.
    QList<QLabel *> previewChips() const;
    CustomButton *startButton() const { return m_start; }
    QListWidget *previewLines() const { return m_lines; }

private:
    // Each builder returns a widget without a parent and sets the members for its part; the caller
    // places it.
    QWidget *buildHistory();
    QWidget *buildOptions();
    QWidget *buildMigration();
    QWidget *buildPreviewCard();
    // Needs the widgets from the builders, so it must not run before they have.
    void render();
    void renderMigration();

    // A QPointer clears itself when the controller is destroyed, which a raw pointer would not do.
    QPointer<BackupController> m_controller;
    SystemPageScaffold *m_scaffold = nullptr;
    SystemStateStack *m_stack = nullptr;
    QTabWidget *m_tabs = nullptr;

    SystemDateField *m_from = nullptr;
    SystemDateField *m_to = nullptr;
    QPushButton *m_search = nullptr;
    RecordListArea *m_history = nullptr;
    RecordCardsModel *m_cards = nullptr;
    CustomButton *m_create = nullptr;
    QPushButton *m_download = nullptr;
    QPushButton *m_restoreHistory = nullptr;
    QPushButton *m_restoreFile = nullptr;
    QLabel *m_count = nullptr;
    // The selection the cards were last formatted for; render() formats them again when the
    // controller's differs.
    std::optional<QString> m_selectedShown;

    SystemTextField *m_days = nullptr;
    SystemTextField *m_hours = nullptr;
    SystemTextField *m_minutes = nullptr;
    SystemSwitchTile *m_auto = nullptr;
    CustomButton *m_saveOptions = nullptr;

    QListWidget *m_currencies = nullptr;
    QLabel *m_noCurrencies = nullptr;
    QPushButton *m_sample = nullptr;
    QPushButton *m_pick = nullptr;
    QLabel *m_file = nullptr;
    QPushButton *m_preview = nullptr;
    QWidget *m_previewCard = nullptr;
    QLabel *m_totalChip = nullptr;
    QLabel *m_validChip = nullptr;
    QLabel *m_errorChip = nullptr;
    CustomButton *m_start = nullptr;
    QListWidget *m_lines = nullptr;
    // The currency labels last put in the list, joined into one string to detect a change.
    QString m_currenciesShown;
    // True while renderMigration() changes the currency list, so that its own changes are not
    // taken for the user's ticks.
    bool m_filling = false;
};
