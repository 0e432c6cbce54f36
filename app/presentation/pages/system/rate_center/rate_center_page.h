#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class CustomButton;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class RateCenterController;
class RecordCardsModel;
class RecordListArea;
class SystemPageScaffold;
class SystemSearchSelect;
class SystemSwitchTile;
class SystemTextField;

// The rate center: the new mapping and the feed's options above, the
// mappings with their latest figures as a table (cards when narrow) below.
class RateCenterPage : public QWidget
{
    Q_OBJECT
public:
    static inline const QString editButton = QStringLiteral("edit");
    static inline const QString deleteButton = QStringLiteral("delete");

    explicit RateCenterPage(RateCenterController *controller, QWidget *parent = nullptr);

    RateCenterController *controller() const { return m_controller; }
    bool showsLoadingBody() const;
    RecordListArea *rowsList() const { return m_rows; }
    SystemSearchSelect *rateCurrencySelect() const { return m_rateCurrency; }
    SystemSearchSelect *finalCurrencySelect() const { return m_finalCurrency; }
    CustomButton *addButton() const { return m_add; }
    QPushButton *getRatesButton() const { return m_getRates; }
    QToolButton *syncButton() const { return m_sync; }
    SystemSwitchTile *enableSwitch() const { return m_enable; }
    SystemSwitchTile *useAsDefaultSwitch() const { return m_useAsDefault; }
    SystemSwitchTile *useDashboardSwitch() const { return m_useDashboard; }
    SystemTextField *intervalField() const { return m_interval; }
    QPushButton *saveOptionsButton() const { return m_saveOptions; }
    QPushButton *refreshButton() const { return m_refresh; }
    QLabel *countLabel() const { return m_count; }

    // Opens the row editor; its Save sends the change.
    QCoro::Task<void> editRow(QVariantMap row);

private:
    QWidget *buildNewMapping();
    QWidget *buildOptions();
    QWidget *buildRows();
    void render();

    QPointer<RateCenterController> m_controller;
    SystemPageScaffold *m_scaffold = nullptr;
    QStackedWidget *m_stack = nullptr;
    RecordListArea *m_rows = nullptr;
    RecordCardsModel *m_cards = nullptr;
    SystemSearchSelect *m_rateCurrency = nullptr;
    SystemSearchSelect *m_finalCurrency = nullptr;
    CustomButton *m_add = nullptr;
    QPushButton *m_getRates = nullptr;
    QToolButton *m_sync = nullptr;
    SystemSwitchTile *m_enable = nullptr;
    SystemSwitchTile *m_useAsDefault = nullptr;
    SystemSwitchTile *m_useDashboard = nullptr;
    SystemTextField *m_interval = nullptr;
    QPushButton *m_saveOptions = nullptr;
    QPushButton *m_refresh = nullptr;
    QLabel *m_count = nullptr;
};
