#pragma once

#include <QList>
#include <QWidget>

class CustomAppBar;

// The page frame: header, body and an optional bottom bar.
class AppScaffold : public QWidget
{
    Q_OBJECT
public:
    AppScaffold(QWidget *body, QWidget *title, const QList<QWidget *> &actions = {},
                QWidget *bottomNavigationBar = nullptr, bool showBackButton = true,
                QWidget *parent = nullptr);

    CustomAppBar *appBar() const { return m_appBar; }
    QWidget *body() const { return m_body; }
    // Puts a new body in place of the current one (loading, error, content).
    void setBody(QWidget *body);

protected:
    // A press that no control takes drops the keyboard focus.
    void mousePressEvent(QMouseEvent *event) override;

private:
    CustomAppBar *m_appBar;
    QWidget *m_body;
};
