#pragma once

#include "presentation/pages/about/common/about_copy.h"
#include "presentation/widgets/page/system_accordion.h"

#include <QFrame>
#include <QLabel>
#include <QStringList>

#include <functional>



// The building blocks the about and legal pages share.

// The banner card on top of each page.
class AboutHeroBlock : public QFrame
{
    Q_OBJECT
public:
    AboutHeroBlock(const QString &title, const QString &subtitle, const QString &badge, QWidget *parent = nullptr);

    QString title() const;
    QString subtitle() const;
    QString badge() const;

private:
    QLabel *m_badge;
    QLabel *m_title;
    QLabel *m_subtitle;
};

// Small bordered chips that wrap onto further lines.
class AboutStatStrip : public QWidget
{
    Q_OBJECT
public:
    explicit AboutStatStrip(const QStringList &items, QWidget *parent = nullptr);

    QStringList items() const { return m_items; }

private:
    QStringList m_items;
};

// A white card with a blue heading over its children.
class AboutSectionCard : public QFrame
{
    Q_OBJECT
public:
    AboutSectionCard(const QString &title, const QList<QWidget *> &children, QWidget *parent = nullptr);

    QString title() const;

private:
    QLabel *m_title;
};

// Text cut after a number of lines, the last one ending in an ellipsis.
class AboutClampedText : public QWidget
{
    Q_OBJECT
public:
    AboutClampedText(const QString &text, int maxLines, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    // True when the text did not fit in maxLines at the current width.
    bool isClamped() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The lines shown at width, the last one elided when the text goes on.
    QStringList linesFor(int width, bool *clamped = nullptr) const;

    QString m_text;
    int m_maxLines;
};

// A card of fixed height with a heading and a clamped body.
class AboutMiniCard : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kHeight = 180;
    static constexpr int kMaxLines = 7;

    AboutMiniCard(const QString &title, const QString &body, QWidget *parent = nullptr);

    AboutClampedText *body() const { return m_body; }

private:
    AboutClampedText *m_body;
};

// An expandable question with its answer.
class AboutFaqTile : public SystemAccordion
{
    Q_OBJECT
public:
    AboutFaqTile(const AboutFaqItem &item, bool initiallyExpanded, QWidget *parent = nullptr);

    const AboutFaqItem &item() const { return m_item; }

private:
    AboutFaqItem m_item;
};

// A tappable row: icon box (a glyph name), label over value, chevron.
class AboutContactTile : public QFrame
{
    Q_OBJECT
public:
    AboutContactTile(const QString &icon, const QString &label, const QString &value, std::function<void()> onTap,
                     QWidget *parent = nullptr);

    QString glyph() const { return m_glyph; }
    QString label() const { return m_label; }
    QString value() const { return m_value; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_glyph;
    QString m_label;
    QString m_value;
    std::function<void()> m_onTap;
};

namespace AboutBlocks {
// A paragraph in the card body style; start-aligned, wrapping, selectable.
QLabel *paragraph(const QString &text, QWidget *parent = nullptr);
// Lines that each begin with a bullet.
QLabel *bullets(const QStringList &lines, QWidget *parent = nullptr);
// Fills page with the standard frame: title and a scrolling list of items
// with the same margin on all sides and a gap between them.
void framePage(QWidget *page, const QString &title, const QList<QWidget *> &items, int gap);
// A horizontal row of widgets of equal width.
QWidget *equalRow(const QList<QWidget *> &items);
} // namespace AboutBlocks
