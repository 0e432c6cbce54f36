/*
 * Declares the profile tab's widget, which draws itself from a controller it does not own and
 * offers read access to its parts.
 */
#pragma once

#include <QPointer>
#include <QWidget>

class ActivityIndicator;
class DashboardMenuView;
class ProfilePageController;
class QLabel;
class QStackedWidget;
class SystemErrorBanner;

// The profile tab: the signed-in user above the system menu.
class ProfilePage : public QWidget
{
    Q_OBJECT
public:
    explicit ProfilePage(ProfilePageController *controller, QWidget *parent = nullptr);

    DashboardMenuView *menuView() const { return m_view; }
    QLabel *nameLabel() const { return m_name; }
    QLabel *serverLabel() const { return m_server; }
    SystemErrorBanner *errorBanner() const { return m_error; }
    bool showsLoading() const;
    QWidget *logoutOverlay() const { return m_overlay; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();

    QPointer<ProfilePageController> m_controller;
    QStackedWidget *m_stack;
    QWidget *m_loading;
    // Null until the first render past loading, as are the two labels and the banner below, so
    // their accessors can return null before then.
    DashboardMenuView *m_view = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_server = nullptr;
    SystemErrorBanner *m_error = nullptr;
    QWidget *m_overlay;
};
