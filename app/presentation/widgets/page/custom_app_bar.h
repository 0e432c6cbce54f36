#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QToolButton;

// The page header: a vertical gradient with back arrow, title and actions.
class CustomAppBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPreferredHeight = 56;

    CustomAppBar(QWidget *title, const QList<QWidget *> &actions, bool showBackButton,
                 QWidget *parent = nullptr);

    QToolButton *backButton() const { return m_back; }
    QSize sizeHint() const override;

signals:
    // The back arrow closes the current route with no result.
    void backRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateArrow();
    QToolButton *m_back = nullptr;
};
