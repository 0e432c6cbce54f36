/*
 * Builds a clickable action whose look is fixed at construction: a square icon button, or a button
 * 64 pixels wide that holds an icon tile with up to two lines of text below it. One colour, chosen
 * from the options, tints the tile and colours the text. The button is made without a parent,
 * because only at the end is it decided whether it goes behind a PermissionGate or straight into
 * the chip's layout.
 */
#include "presentation/shared/fields/debtors_action_chip.h"

#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/plain_label.h"

#include <QLabel>
#include <QPushButton>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {
constexpr int kLabelWidth = 64;

QString rgba(const QColor &c, double opacity)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(qRound(opacity * 255));
}
} // namespace

DebtorsActionChip::DebtorsActionChip(const QString &label, const QIcon &icon, std::function<void()> onTap,
                                     Options options, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("debtorsActionChip"));
    if (options.danger)
        m_color = AppColors::color(AppColors::red);
    else if (options.success)
        m_color = dcCreditColor;
    else
        m_color = AppColors::color(AppColors::primaryBlue);

    auto *button = new QPushButton();
    button->setObjectName(QStringLiteral("debtorsActionChipButton"));
    button->setToolTip(label);
    button->setAccessibleName(label);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    const QString tileStyle = QStringLiteral("background: %1; border-radius: 10px;").arg(rgba(m_color, 0.10));
    if (options.compact) {
        button->setFixedSize(40, 40);
        button->setIcon(icon);
        button->setIconSize(QSize(20, 20));
        button->setStyleSheet(QStringLiteral("QPushButton { %1 border: none; }").arg(tileStyle));
    } else {
        button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
        auto *column = new QVBoxLayout(button);
        column->setContentsMargins(0, 2, 0, 2);
        column->setSpacing(2);
        auto *tile = new PlainLabel(button);
        tile->setFixedSize(36, 36);
        tile->setAlignment(Qt::AlignCenter);
        tile->setPixmap(icon.pixmap(18, 18));
        tile->setStyleSheet(tileStyle);
        column->addWidget(tile, 0, Qt::AlignHCenter);
        auto *text = new PlainLabel(button);
        text->setObjectName(QStringLiteral("debtorsActionChipLabel"));
        QFont font = text->font();
        font.setPixelSize(10);
        font.setWeight(QFont::DemiBold);
        text->setFont(font);
        text->setFixedWidth(kLabelWidth);
        text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // The text is broken into lines beforehand, since a wrapping QLabel does not end
        // overflowing text in an ellipsis.
        text->setText(elideToLines(label, font, kLabelWidth, 2));
        text->setStyleSheet(QStringLiteral("color: %1;").arg(m_color.name()));
        column->addWidget(text, 0, Qt::AlignHCenter);
        // Both labels lie on top of the button, so mouse events have to pass through them for a
        // click to press it.
        for (QWidget *w : {static_cast<QWidget *>(tile), static_cast<QWidget *>(text)})
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
        // QPushButton's own size hint ignores a layout placed inside it, so the height is taken
        // from the column.
        button->setFixedSize(kLabelWidth, column->sizeHint().height());
    }
    m_button = button;
    connect(button, &QPushButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });

    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    if (!options.resource.isEmpty() && !options.action.isEmpty()) {
        m_gate = new PermissionGate(options.resource, options.action, button, this);
        box->addWidget(m_gate);
        // A hidden action takes no room in the bar either.
        if (m_gate->level() == 2)
            hide();
    } else {
        button->setParent(this);
        box->addWidget(button);
    }
}

// Lets QTextLayout find the line breaks, then joins the trimmed pieces with newlines. A short text
// yields fewer lines than allowed, and an empty one gives an empty string.
QString DebtorsActionChip::elideToLines(const QString &text, const QFont &font, int width, int lines)
{
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignHCenter);
    // A single word wider than the line is split rather than left to overflow.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList out;
    layout.beginLayout();
    for (int i = 0; i < lines; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        const QString part = text.mid(line.textStart(), line.textLength()).trimmed();
        // Only the last allowed line can be cut. With a text of 20 characters, a second line that
        // starts at 12 and takes 6 ends at 18, so everything from 12 on is elided to the width;
        // had it taken 8, it would be kept whole.
        if (i == lines - 1 && line.textStart() + line.textLength() < text.size()) {
            const QString rest = text.mid(line.textStart()).trimmed();
            out << QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
        } else {
            out << part;
        }
    }
    layout.endLayout();
    return out.join(QLatin1Char('\n'));
}
