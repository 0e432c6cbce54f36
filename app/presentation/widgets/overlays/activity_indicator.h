/*
 * Declares a busy indicator of fixed size, set by its radius.
 */
#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

// A spinning arc: the kit's activity indicator.
class ActivityIndicator : public QWidget
{
    Q_OBJECT
public:
    explicit ActivityIndicator(int radius = 10, QWidget *parent = nullptr);

    void setColor(const QColor &color);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_radius;
    // The current turn in whole degrees, from 0 to 360, written by m_spin and read by
    // paintEvent().
    int m_angle = 0;
    QColor m_color;
    QVariantAnimation *m_spin;
};
