#pragma once

// A paint device that keeps the runs of text painted on it, as the text
// engine cut them (one run per direction), instead of drawing them: what a
// delegate or widget shows, read without pixels. Header-only.

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionViewItem>

class TextRuns : public QPaintDevice
{
public:
    QStringList runs;

    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 1000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(QStringList &runs) : m_runs(runs) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
        void drawPath(const QPainterPath &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF &, const QTextItem &item) override { m_runs << item.text(); }
        Type type() const override { return User; }

    private:
        QStringList &m_runs;
    };
    mutable Engine m_engine{runs};
};

// A view's item of size in the direction, for a delegate to paint or size.
inline QStyleOptionViewItem itemOption(QSize size, Qt::LayoutDirection direction)
{
    QStyleOptionViewItem option;
    option.rect = QRect(QPoint(0, 0), size);
    option.direction = direction;
    option.font = QApplication::font();
    option.state = QStyle::State_Enabled;
    return option;
}

// The runs of text the delegate paints for the item, as a view's painter on a
// window of the option's direction would have them.
inline QStringList paintedRuns(const QAbstractItemDelegate &delegate, const QStyleOptionViewItem &option,
                               const QModelIndex &index)
{
    TextRuns device;
    {
        QPainter painter(&device);
        painter.setLayoutDirection(option.direction);
        delegate.paint(&painter, option, index);
    }
    return device.runs;
}
