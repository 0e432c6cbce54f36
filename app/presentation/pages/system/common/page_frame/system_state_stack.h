#pragma once

#include <QStackedWidget>

#include <functional>

class SystemErrorBody;

// A page's body while it loads, the failed load's message and retry (on pages
// that have one), else its content.
class SystemStateStack : public QStackedWidget
{
    Q_OBJECT
public:
    explicit SystemStateStack(QWidget *content, QWidget *parent = nullptr);
    // With an error body whose retry runs retry.
    SystemStateStack(QWidget *content, std::function<void()> retry, QWidget *parent = nullptr);

    // The loading body while loading, else the error body when failed, else
    // the content; the error body keeps error as its message.
    void showState(bool loading, bool failed = false, const QString &error = {});
    bool showsLoading() const;
    bool showsError() const;
    bool showsContent() const;
    SystemErrorBody *errorBody() const { return m_error; }

private:
    QWidget *m_loading;
    SystemErrorBody *m_error = nullptr;
    QWidget *m_content;
};
