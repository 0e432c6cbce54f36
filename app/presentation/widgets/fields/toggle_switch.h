#pragma once

#include <QAbstractButton>

// A switch: white thumb on a light blue track when on, pale slate when off.
// With the keyboard's focus a ring goes round the track, a pixel away from
// it, so it reads against the page whether the track is on or off.
class ToggleSwitch : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget *parent = nullptr);
    // The track, 40 x 20, and the ring's room round it.
    static constexpr int kRingRoom = 3;
    QSize sizeHint() const override { return {40 + 2 * kRingRoom, 20 + 2 * kRingRoom}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};
