#pragma once

#include "presentation/shared/money/totals_chip.h"
#include "presentation/shared/remittances/remittance_settlements_editor.h"
#include "presentation/widgets/list/row_list_model.h"
#include "presentation/widgets/sheets/titled_sheet.h"

#include <QCoro/QCoroTask>

#include <optional>

class CustomButton;
class ModelRowsColumn;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabBar;

// How one settlement line reads on its card.
struct RemittSettleLineText
{
    QString title;
    QString subtitle;

    bool operator==(const RemittSettleLineText &) const = default;
};

// The settlement-lines editor: one tab per kind of line over a working copy.
// Save closes it with the copy; the close button, Escape or a dismissal close
// it with nothing, and the form's own detail stays as it was.
class RemittSettlementsSheet : public TitledSheet
{
    Q_OBJECT
public:
    RemittSettlementsSheet(const RemittSettlementDetail &source, RemittSettlementEditor::Params params,
                           QWidget *parent = nullptr);

    // Opens the sheet and completes when it closes: the saved copy, or none.
    static QCoro::Task<std::optional<RemittSettlementDetail>> edit(RemittSettlementsSheet *sheet);

    RemittSettlementEditor *editor() const { return m_editor; }
    QTabBar *tabBar() const { return m_tabBar; }
    QPushButton *closeButton() const { return m_close; }
    QPushButton *saveButton() const;
    // The add button of a tab page.
    QPushButton *addButton(RemittSettleTab tab) const;
    // The page shown for a tab.
    QWidget *page(RemittSettleTab tab) const;
    RemittSettleTab currentTab() const;
    void selectTab(RemittSettleTab tab);

private:
    QWidget *buildPage(RemittSettleTab tab);
    void refreshLines();
    void refreshChips();

    RemittSettlementEditor *m_editor;
    QPushButton *m_close;
    TotalsChip *m_settledChip;
    TotalsChip *m_targetChip = nullptr;
    QTabBar *m_tabBar;
    QStackedWidget *m_stack;
    QWidget *m_loading;
    QStackedWidget *m_pages;
    CustomButton *m_save;
    QList<QWidget *> m_pageWidgets;
    // Per tab: the lines as their cards read, and the cards that follow them.
    QList<RowListModel<RemittSettleLineText> *> m_lineModels;
    QList<CustomButton *> m_addButtons;
};

// A small rounded box of bold blue text on a pale blue tint.
QLabel *remSummaryChip(const QString &text, QWidget *parent = nullptr);
// The same for a total: its dash, mark and note drawn as every total's are.
TotalsChip *remTotalsChip(QWidget *parent = nullptr);
