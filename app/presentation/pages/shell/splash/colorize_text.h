#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

class QVariantAnimation;

// One line of text swept by a band of colours, one run after another.
class ColorizeText : public QWidget
{
    Q_OBJECT
public:
    ColorizeText(const QString &text, const QList<QColor> &colors, int msPerCharacter,
                 int pauseMs, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    QVariantAnimation *animation() const { return m_animation; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QList<QColor> m_colors;
    QVariantAnimation *m_animation;
};
