#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

// A loading placeholder row: a white card around a shimmering grey block.
class ItemShimmer : public QWidget
{
    Q_OBJECT
public:
    ItemShimmer(double height, const QMargins &margin = {}, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_height;
    QMargins m_margin;
    double m_phase = 0;
    QVariantAnimation *m_anim;
};
