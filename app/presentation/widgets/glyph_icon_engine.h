#pragma once

#include <QColor>
#include <QIconEngine>
#include <QString>

// Paints one glyph of the icon face as a path, so it stays sharp at any size
// and device pixel ratio.
class GlyphIconEngine : public QIconEngine
{
public:
    // direction Qt::LayoutDirectionAuto follows the application's direction
    // when painting; a widget whose own direction differs passes it.
    GlyphIconEngine(QString name, char32_t codepoint, QColor color, bool mirrorsInRightToLeft,
                    Qt::LayoutDirection direction);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine *clone() const override;
    QString key() const override;
    QString iconName() override;
    bool isNull() override { return false; }

    QColor color() const { return m_color; }
    // The disabled mode in this colour instead of the colour at 45 %: a light
    // glyph on a fill that greys out when disabled would vanish.
    void setDisabledColor(const QColor &color) { m_disabledColor = color; }

private:
    QString m_name;
    char32_t m_codepoint;
    QColor m_color;
    bool m_mirrors;
    Qt::LayoutDirection m_direction;
    QColor m_disabledColor;
};
