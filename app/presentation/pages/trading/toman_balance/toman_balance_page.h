#pragma once

#include "presentation/widgets/elided_label.h"

#include <QPointer>
#include <QWidget>

class QAction;
class QFrame;
class QLabel;
class QProgressBar;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class SystemErrorBody;
class SystemPageScaffold;
class SystemTextField;
class TomanBalancePageController;
class TbKvLine;
class TomanBalanceSection;
class LookupSelect;

// The balances of one currency across the branch's customers, bank accounts
// and cash boxes: the net, a breakdown, the net at the reference rate, the
// two sides, then the lines of each kind, each opening its statement.
class TomanBalancePage : public QWidget
{
    Q_OBJECT
public:
    explicit TomanBalancePage(TomanBalancePageController *controller, QWidget *parent = nullptr);

    TomanBalancePageController *controller() const;
    SystemPageScaffold *scaffold() const { return m_scaffold; }
    QToolButton *shareButton() const { return m_share; }
    bool showsLoading() const;
    // None unless the error body is shown.
    SystemErrorBody *errorBody() const;
    bool showsContent() const;
    QProgressBar *progress() const { return m_progress; }
    LookupSelect *currencySelect() const { return m_currency; }
    SystemTextField *searchField() const { return m_search; }
    QLabel *heroTitle() const { return m_heroTitle; }
    QLabel *heroAmount() const { return m_heroAmount; }
    QLabel *heroSide() const { return m_heroSide; }
    TbKvLine *breakdownLine(int i) const { return m_breakdown[i]; }
    QLabel *noRateLabel() const { return m_noRate; }
    TbKvLine *rateLine() const { return m_rateLine; }
    TbKvLine *atReferenceLine() const { return m_atReferenceLine; }
    TbKvLine *sideLine(int i) const { return m_side[i]; }
    // 0 customers, 1 bank accounts, 2 cash boxes.
    TomanBalanceSection *section(int i) const { return m_sections[i]; }

private:
    QWidget *buildContent();
    void render();
    void renderSummary();
    void renderSections();

    QPointer<TomanBalancePageController> m_controller;
    SystemPageScaffold *m_scaffold;
    QToolButton *m_share;
    QStackedWidget *m_stack;
    QWidget *m_loading;
    SystemErrorBody *m_error = nullptr;
    QScrollArea *m_content;
    QProgressBar *m_progress = nullptr;
    LookupSelect *m_currency = nullptr;
    SystemTextField *m_search = nullptr;
    QAction *m_clearSearch = nullptr;
    QFrame *m_hero = nullptr;
    ElidedLabel *m_heroTitle = nullptr;
    QLabel *m_heroAmount = nullptr;
    QLabel *m_heroSide = nullptr;
    TbKvLine *m_breakdown[4] = {};
    QLabel *m_noRate = nullptr;
    TbKvLine *m_rateLine = nullptr;
    TbKvLine *m_atReferenceLine = nullptr;
    TbKvLine *m_side[3] = {};
    TomanBalanceSection *m_sections[3] = {};
};
