/*
 * Declares the screen that shows a RateCenterController and forwards the user's actions to it. The
 * page keeps pointers to the widgets it must update, fills them while it is constructed and
 * refreshes them in render(). The accessors hand out those same widgets, not copies.
 */
#pragma once

#include "presentation/pages/system/common/rate_feed/rate_feed_page.h"

class QPushButton;
class QToolButton;
class RateCenterController;
class SystemSwitchTile;
class SystemTextField;

// The rate center: the new mapping and the feed's options above, the
// mappings with their latest figures as a table (cards when narrow) below.
class RateCenterPage : public RateFeedPage
{
    Q_OBJECT
public:
    explicit RateCenterPage(RateCenterController *controller, QWidget *parent = nullptr);

    RateCenterController *controller() const { return m_controller; }
    SystemSearchSelect *rateCurrencySelect() const { return m_rateCurrency; }
    SystemSearchSelect *finalCurrencySelect() const { return m_finalCurrency; }
    QPushButton *getRatesButton() const { return m_getRates; }
    QToolButton *syncButton() const { return m_sync; }
    SystemSwitchTile *enableSwitch() const { return m_enable; }
    SystemSwitchTile *useAsDefaultSwitch() const { return m_useAsDefault; }
    SystemSwitchTile *useDashboardSwitch() const { return m_useDashboard; }
    SystemTextField *intervalField() const { return m_interval; }
    QPushButton *saveOptionsButton() const { return m_saveOptions; }
    QPushButton *refreshButton() const { return m_refresh; }

protected:
    // Also called at the end of the constructor, so every widget it uses must have been built by
    // then.
    void render() override;
    RateFeedEditSheet *makeEditSheet(const QVariantMap &row) override;

private:
    QWidget *buildNewMapping();
    QWidget *buildOptions();

    // Turns null when the controller is deleted; render() and controller() then meet a null
    // pointer, not a dangling one.
    QPointer<RateCenterController> m_controller;
    // The widget pointers start null and are set once, by the constructor and the two build
    // methods.
    SystemSearchSelect *m_rateCurrency = nullptr;
    SystemSearchSelect *m_finalCurrency = nullptr;
    QPushButton *m_getRates = nullptr;
    QToolButton *m_sync = nullptr;
    SystemSwitchTile *m_enable = nullptr;
    SystemSwitchTile *m_useAsDefault = nullptr;
    SystemSwitchTile *m_useDashboard = nullptr;
    SystemTextField *m_interval = nullptr;
    QPushButton *m_saveOptions = nullptr;
    QPushButton *m_refresh = nullptr;
};
