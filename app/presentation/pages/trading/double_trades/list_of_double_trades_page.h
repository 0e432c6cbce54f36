#pragma once

#include "presentation/pages/trading/double_trades/list_of_double_trades_controller.h"
#include "presentation/shared/money/figure_label.h"
#include "presentation/widgets/list/record_card.h"

#include <QFrame>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class QLabel;
class RecordCardsModel;
class RecordListArea;
class SystemPageScaffold;
class RegisterDetailsSheet;
class RegisterFrame;

// One currency of the profit roll-up: its flag when it has one, the code and
// the summed net profit, tinted green when not negative, red otherwise.
class LdbProfitFlagChip : public QFrame
{
    Q_OBJECT
public:
    // A profit that shows the dash has no sign colour.
    LdbProfitFlagChip(const QString &code, const FigureTotal &amount, const QString &flagUrl,
                      QWidget *parent = nullptr);

    QLabel *flag() const { return m_flag; }
    QLabel *codeLabel() const { return m_code; }
    FigureLabel *amountLabel() const { return m_amount; }

private:
    QLabel *m_flag = nullptr;
    QLabel *m_code;
    FigureLabel *m_amount;
};

// The double-trades register: filters, the profit per currency, one
// selectable card per trade and the bar with the count, opening and exports.
class ListOfDoubleTradesPage : public QWidget
{
    Q_OBJECT
public:
    explicit ListOfDoubleTradesPage(ListOfDoubleTradesController *controller, QWidget *parent = nullptr);

    ListOfDoubleTradesController *controller() const { return m_controller; }
    RegisterFrame *frame() const { return m_frame; }
    RecordListArea *listArea() const { return m_area; }
    RecordCardsModel *cards() const { return m_cards; }
    QWidget *viewChip() const { return m_viewChip; }
    QWidget *profitRollup() const { return m_rollup; }
    QList<LdbProfitFlagChip *> profitChips() const;

    RecordCard cardAt(int row) const;
    RegisterDetailsSheet *openRowDetails(const QVariantMap &row);

private:
    void render();
    void renderRollup();
    void onTapped(int row);
    QWidget *buildFilters();

    QPointer<ListOfDoubleTradesController> m_controller;
    RecordCardsModel *m_cards = nullptr;
    RecordListArea *m_area = nullptr;
    RegisterFrame *m_frame = nullptr;
    SystemPageScaffold *m_scaffold = nullptr;
    QFrame *m_rollup = nullptr;
    QWidget *m_rollupChips = nullptr;
    QWidget *m_viewChip = nullptr;
    std::optional<qint64> m_shownSelection;
    QString m_rollupKey;
};
