#pragma once

#include "presentation/widgets/list/record_card.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

class AccountStatementController;
class AccountStatementModel;
class BanksAccountBalanceRail;
class PageActionBar;
class LookupSelect;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QTimer;
class QToolButton;
class RecordCardsModel;
class RecordListArea;
class RegisterFrame;
class SystemPageScaffold;
class TitledSheet;

// The account statement: the filter bar, the bar of the account's shortcuts
// (or, while lines are selected, of the marking actions), the search, the
// account's balance, the totals per currency and the lines by day.
// A line is selected by holding it (500 ms) or by Ctrl+click.
class AccountStatementPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int longPressMs = 500;

    explicit AccountStatementPage(AccountStatementController *controller, QWidget *parent = nullptr);

    AccountStatementController *controller() const { return m_controller; }
    RegisterFrame *frame() const { return m_frame; }
    RecordListArea *listArea() const { return m_area; }
    RecordCardsModel *cards() const { return m_cards; }
    QToolButton *searchAction() const { return m_searchAction; }
    QToolButton *secretAction() const { return m_secretAction; }
    QToolButton *printAction() const { return m_printAction; }
    QToolButton *exportAction() const { return m_exportAction; }
    QMenu *exportMenu() const { return m_exportMenu; }
    QLineEdit *searchField() const { return m_search; }
    QWidget *searchBox() const { return m_searchBox; }
    QWidget *accountPrompt() const { return m_prompt; }
    LookupSelect *promptSelect() const { return m_promptSelect; }
    PageActionBar *shortcutsBar() const { return m_shortcuts; }
    PageActionBar *selectionBar() const { return m_selectionBar; }
    QLabel *shortcutsTitle() const { return m_shortcutsTitle; }
    QLabel *selectionTitle() const { return m_selectionTitle; }
    QLabel *totalsLabel() const { return m_totalsLabel; }
    QWidget *totalsStrip() const { return m_totals; }
    BanksAccountBalanceRail *balanceRail() const { return m_rail; }
    QProgressBar *busyBar() const { return m_busy; }

    // How one list row reads.
    RecordCard cardAt(int row) const;
    // A tap on a list row; a long press (or Ctrl+click).
    void tapRow(int row);
    void longPressRow(int row);
    // The export menu's entries: "xlsx", "pdf", "xlsx_secret", "pdf_secret".
    void runExport(const QString &value);
    // The colour sheet (open, not waited for) and the description dialog.
    TitledSheet *pickColor();
    void editDescription();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void render();
    void renderTotals();
    void watchPresses(QWidget *viewport);
    int rowAt(QWidget *viewport, const QPoint &at) const;
    QWidget *buildFilters();
    QWidget *buildPrompt();
    QWidget *buildBars();

    QPointer<AccountStatementController> m_controller;
    AccountStatementModel *m_entries = nullptr;
    RecordCardsModel *m_cards = nullptr;
    RecordListArea *m_area = nullptr;
    RegisterFrame *m_frame = nullptr;
    SystemPageScaffold *m_scaffold = nullptr;
    QToolButton *m_searchAction = nullptr;
    QToolButton *m_secretAction = nullptr;
    QToolButton *m_printAction = nullptr;
    QToolButton *m_exportAction = nullptr;
    QMenu *m_exportMenu = nullptr;
    QWidget *m_searchBox = nullptr;
    QLineEdit *m_search = nullptr;
    QWidget *m_prompt = nullptr;
    LookupSelect *m_promptSelect = nullptr;
    PageActionBar *m_shortcuts = nullptr;
    PageActionBar *m_selectionBar = nullptr;
    QLabel *m_shortcutsTitle = nullptr;
    QLabel *m_selectionTitle = nullptr;
    QWidget *m_totals = nullptr;
    QLabel *m_totalsLabel = nullptr;
    QWidget *m_totalsChips = nullptr;
    BanksAccountBalanceRail *m_rail = nullptr;
    QProgressBar *m_busy = nullptr;
    QTimer *m_hold = nullptr;
    // The press being held, and whether its release is the long press's.
    QPointer<QWidget> m_heldViewport;
    int m_heldRow = -1;
    bool m_swallowRelease = false;
    // What the cards were last read with.
    QSet<qint64> m_shownSelected;
    bool m_shownMode = false;
    bool m_shownSecret = true;
    qsizetype m_shownCurrencies = 0;
};
