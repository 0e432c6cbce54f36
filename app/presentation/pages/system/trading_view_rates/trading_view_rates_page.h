#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class CustomButton;
class QLabel;
class QPushButton;
class QStackedWidget;
class RecordCardsModel;
class RecordListArea;
class SystemPageScaffold;
class SystemSearchSelect;
class SystemSwitchTile;
class SystemTextField;
class TradingViewRatesController;

// The chart service's rate bindings: the new binding and the options above,
// the bindings with their figures as a table (cards when narrow) below.
class TradingViewRatesPage : public QWidget
{
    Q_OBJECT
public:
    static inline const QString editButton = QStringLiteral("edit");
    static inline const QString chartButton = QStringLiteral("chart");
    static inline const QString deleteButton = QStringLiteral("delete");

    explicit TradingViewRatesPage(TradingViewRatesController *controller, QWidget *parent = nullptr);

    TradingViewRatesController *controller() const { return m_controller; }
    bool showsLoadingBody() const;
    RecordListArea *rowsList() const { return m_rows; }
    SystemSearchSelect *currencySelect() const { return m_currency; }
    SystemSearchSelect *counterSelect() const { return m_counter; }
    SystemSearchSelect *exchangeSelect() const { return m_exchange; }
    SystemTextField *symbolField() const { return m_symbol; }
    CustomButton *addButton() const { return m_add; }
    SystemSwitchTile *useAsDefaultSwitch() const { return m_useAsDefault; }
    QPushButton *refreshButton() const { return m_refresh; }
    QLabel *countLabel() const { return m_count; }

    QCoro::Task<void> editRow(QVariantMap row);

private:
    QWidget *buildNewBinding();
    QWidget *buildOptions();
    QWidget *buildRows();
    void render();

    QPointer<TradingViewRatesController> m_controller;
    SystemPageScaffold *m_scaffold = nullptr;
    QStackedWidget *m_stack = nullptr;
    RecordListArea *m_rows = nullptr;
    RecordCardsModel *m_cards = nullptr;
    SystemSearchSelect *m_currency = nullptr;
    SystemSearchSelect *m_counter = nullptr;
    SystemSearchSelect *m_exchange = nullptr;
    SystemTextField *m_symbol = nullptr;
    CustomButton *m_add = nullptr;
    SystemSwitchTile *m_useAsDefault = nullptr;
    QPushButton *m_refresh = nullptr;
    QLabel *m_count = nullptr;
};
