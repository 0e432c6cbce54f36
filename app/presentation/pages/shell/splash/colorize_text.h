#pragma once

#include <QColor>
#include <QImage>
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
    // The text at the given point of a sweep (0 to 1), as the widget paints it.
    QImage renderFrame(double progress);

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QList<QColor> m_colors;
    QVariantAnimation *m_animation;
    QImage m_glyphs; // the text in one colour, at the widget's size
};
