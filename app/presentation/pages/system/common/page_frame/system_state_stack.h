#pragma once

#include <QStackedWidget>

// A page's body while it loads, then its content.
class SystemStateStack : public QStackedWidget
{
    Q_OBJECT
public:
    explicit SystemStateStack(QWidget *content, QWidget *parent = nullptr);

    // The loading body while on, else the content.
    void showLoading(bool on);
    bool showsLoading() const;
    bool showsContent() const;

private:
    QWidget *m_loading;
    QWidget *m_content;
};
