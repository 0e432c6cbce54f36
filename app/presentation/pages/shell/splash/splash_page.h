#pragma once

#include <QPointer>
#include <QWidget>

class ActivityIndicator;
class ColorizeText;
class QLabel;
class QPushButton;
class SplashPageController;

// The first page of every run: the product name, swept by colour, while the
// controller decides where the user goes. Below it, while the profile loads
// for a named route, an activity indicator; after a failed load, the error and
// a retry.
class SplashPage : public QWidget
{
    Q_OBJECT
public:
    explicit SplashPage(SplashPageController *controller, QWidget *parent = nullptr);

    // The product name in the script of the language: Persian script for "fa" only.
    static QString productName(const QString &languageCode);
    // The same for the language the client shows now.
    static QString productName();

    ColorizeText *title() const { return m_title; }
    ActivityIndicator *spinner() const { return m_spinner; }
    // The failure pane and its parts: null until a load has failed.
    QWidget *failure() const { return m_failure; }
    QLabel *failureMessage() const { return m_failureMessage; }
    QPushButton *retryButton() const { return m_retry; }

private:
    void buildFailure();
    void render();

    QPointer<SplashPageController> m_controller;
    ColorizeText *m_title;
    ActivityIndicator *m_spinner;
    // Null until the profile first fails to load.
    QWidget *m_failure = nullptr;
    QLabel *m_failureMessage = nullptr;
    QPushButton *m_retry = nullptr;
};
