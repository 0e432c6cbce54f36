/*
 * A QWidget page whose private render() and read-only accessors work on the same widget pointers,
 * which stay null until they are assigned. The controller is watched through a QPointer, so
 * controller() returns null once that object is destroyed.
 */
#pragma once

#include <QPointer>
#include <QWidget>

class CustomButton;
class LanguageSettingsController;
class QLabel;
class QPushButton;
class SystemSearchSelect;

// The language in force, the select of a new one, and Apply and Close in the toolbar.
class LanguageSettingsPage : public QWidget
{
    Q_OBJECT
public:
    explicit LanguageSettingsPage(LanguageSettingsController *controller, QWidget *parent = nullptr);

    LanguageSettingsController *controller() const { return m_controller; }
    QLabel *currentLanguageLabel() const { return m_current; }
    SystemSearchSelect *languageSelect() const { return m_select; }
    CustomButton *applyButton() const { return m_apply; }
    QPushButton *closeButton() const { return m_close; }

private:
    void render();

    // Clears itself when the controller is deleted; test it before use.
    QPointer<LanguageSettingsController> m_controller;
    QLabel *m_current = nullptr;
    SystemSearchSelect *m_select = nullptr;
    CustomButton *m_apply = nullptr;
    QPushButton *m_close = nullptr;
};
