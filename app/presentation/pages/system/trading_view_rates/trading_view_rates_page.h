/*
 * Declares the page that lists the chart service's rate bindings and takes in new ones, as a
 * variant of RateFeedPage. The shared page supplies the frame, while the three overrides here
 * provide the drawing, the edit sheet for a row and the reaction to a row's button. The accessors
 * hand out the controller and the input widgets.
 */
#pragma once

#include "presentation/pages/system/common/rate_feed/rate_feed_page.h"

class SystemSwitchTile;
class SystemTextField;
class TradingViewRatesController;
class QPushButton;

// The chart service's rate bindings: the new binding and the options above,
// the bindings with their figures as a table (cards when narrow) below.
class TradingViewRatesPage : public RateFeedPage
{
    Q_OBJECT
public:
    static inline const QString chartButton = QStringLiteral("chart");

    explicit TradingViewRatesPage(TradingViewRatesController *controller, QWidget *parent = nullptr);

    TradingViewRatesController *controller() const { return m_controller; }
    SystemSearchSelect *currencySelect() const { return m_currency; }
    SystemSearchSelect *counterSelect() const { return m_counter; }
    SystemSearchSelect *exchangeSelect() const { return m_exchange; }
    SystemTextField *symbolField() const { return m_symbol; }
    SystemSwitchTile *useAsDefaultSwitch() const { return m_useAsDefault; }
    QPushButton *refreshButton() const { return m_refresh; }

protected:
    void render() override;
    RateFeedEditSheet *makeEditSheet(const QVariantMap &row) override;
    void rowButtonPressed(const QString &id, const QVariantMap &row) override;

private:
    QWidget *buildNewBinding();
    QWidget *buildOptions();

    // Held but not owned: the QPointer turns null when the controller is deleted, so controller()
    // can return null.
    QPointer<TradingViewRatesController> m_controller;
    // This and the widget pointers below stay null until the widgets are built.
    SystemSearchSelect *m_currency = nullptr;
    SystemSearchSelect *m_counter = nullptr;
    SystemSearchSelect *m_exchange = nullptr;
    SystemTextField *m_symbol = nullptr;
    SystemSwitchTile *m_useAsDefault = nullptr;
    QPushButton *m_refresh = nullptr;
};
