#pragma once

#include "presentation/pages/cash_cheque/common/cc_register_filter_sheet.h"
#include "presentation/shared/money/figure_label.h"
#include "presentation/widgets/list/record_card.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <functional>

class CcChequeRegisterController;
class QLabel;
class QMenu;
class QToolButton;
class RecordCardsModel;
class RecordListArea;
class RegisterFrame;
class SystemPageScaffold;

// What sets one cheque register page apart from its twin.
struct CcRegisterPageSpec
{
    QString title;
    QString newTooltip;
    bool canCreate = false;                                  // the "+" is offered
    std::function<WordedFigure(const QVariantMap &)> balanceFigure; // one total's chip
    std::function<RecordCard(const QVariantMap &)> card;     // one row's card
};

// A cheque register page: "+" (when allowed), the filter sheet and the
// export menu in the header, refresh (F5); the register frame (the loading
// body while the register starts, then the totals as chips over the cards of
// the rows, with the list's loading, error (and retry) and empty states). It shows its
// controller's state and hands every action to it.
class CcRegisterPage : public QWidget
{
    Q_OBJECT
public:
    SystemPageScaffold *scaffold() const { return m_scaffold; }
    QToolButton *newButton() const { return m_new; }
    QToolButton *filterButton() const { return m_filter; }
    QToolButton *exportButton() const { return m_export; }
    QMenu *exportMenu() const { return m_exportMenu; }
    RegisterFrame *frame() const { return m_frame; }
    QWidget *balancesBox() const { return m_balancesBox; }
    QList<QLabel *> balanceChips() const;
    RecordListArea *listArea() const { return m_list; }
    RecordCardsModel *cards() const { return m_cards; }
    bool isShowingLoadingBody() const;

    // Opens the filter sheet (non-blocking); its button's choice runs when
    // it closes. The open sheet when one is open already.
    CcRegisterFilterSheet *openFilterSheet();
    CcRegisterFilterSheet *filterSheet() const { return m_sheet; }

protected:
    CcRegisterPage(CcChequeRegisterController *controller, CcRegisterPageSpec spec, QWidget *parent = nullptr);

    // The register's own fields of the filter sheet; sets the first one.
    virtual QWidget *filterFields(CcRegisterFilterSheet *sheet) = 0;
    virtual void newVoucher() = 0;
    virtual void openRow(const QVariantMap &row) = 0;
    // The filter fields follow the controller while the sheet is open.
    virtual void renderFilterFields() {}

private:
    void render();
    void renderBalances();
    QCoro::Task<void> runFilterSheet(CcRegisterFilterSheet *sheet);

    QPointer<CcChequeRegisterController> m_controller;
    CcRegisterPageSpec m_spec;
    SystemPageScaffold *m_scaffold;
    QToolButton *m_new = nullptr;
    QToolButton *m_filter;
    QToolButton *m_export;
    QMenu *m_exportMenu;
    RegisterFrame *m_frame;
    QWidget *m_balancesBox;
    RecordCardsModel *m_cards;
    RecordListArea *m_list;
    QList<QVariantMap> m_shownBalances;
    QPointer<CcRegisterFilterSheet> m_sheet;
};
