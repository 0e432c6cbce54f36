/*
 * Builds one coloured, clickable action and switches it between a square icon tile and a button
 * with icon and text. The constructor picks the colours, creates the button, styles it through
 * setCompact and then places it inside a PermissionGate or directly in the chip's layout.
 * setCompact can be called again later: it restyles the same button, so the click handler and the
 * gate stay as they were.
 */
#include "presentation/shared/fields/action_chip.h"

#include "presentation/theme/app_colors.h"
#include "presentation/widgets/page/permission_gate.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace {
QString rgba(const QColor &c, double opacity)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(qRound(opacity * 255));
}
} // namespace

ActionChip::ActionChip(const QString &label, const QIcon &icon, std::function<void()> onTap,
                                     Options options, QWidget *parent)
    : QWidget(parent)
    , m_label(label)
{
    setObjectName(QStringLiteral("debtorsActionChip"));
    if (options.danger)
        m_color = AppColors::color(AppColors::red);
    else if (options.success)
        m_color = AppColors::color(AppColors::green);
    else
        m_color = AppColors::color(AppColors::primaryBlue);
    // The credit green is too light for text on white.
    m_textColor = options.success && !options.danger ? AppColors::color(AppColors::green) : m_color;

    m_button = new QToolButton();
    m_button->setObjectName(QStringLiteral("debtorsActionChipButton"));
    m_button->setToolTip(label);
    m_button->setAccessibleName(label);
    m_button->setIcon(icon);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setFocusPolicy(Qt::StrongFocus);
    // setCompact returns early when nothing changes, so the member starts as the opposite of the
    // wanted value and the first call is sure to apply a style.
    m_compact = !options.compact;
    setCompact(options.compact);
    connect(m_button, &QToolButton::clicked, this, [onTap = std::move(onTap)] {
        // Calling an empty std::function throws, so a chip without a callback has to be caught
        // here.
        if (onTap)
            onTap();
    });

    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    if (!options.resource.isEmpty() && !options.action.isEmpty()) {
        m_gate = new PermissionGate(options.resource, options.action, m_button, this);
        box->addWidget(m_gate);
        // A hidden action takes no room in the bar either.
        if (m_gate->level() == 2)
            hide();
    } else {
        m_button->setParent(this);
        box->addWidget(m_button);
    }
}

QAbstractButton *ActionChip::button() const
{
    return m_button;
}

void ActionChip::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    const QString focus = AppColors::css(AppColors::primaryBlue);
    if (compact) {
        m_button->setText(QString());
        m_button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        m_button->setFixedSize(40, 40);
        m_button->setIconSize(QSize(20, 20));
        m_button->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: 10px; }"
                                               " QToolButton:focus { border: 2px solid %2; }")
                                    .arg(rgba(m_color, 0.10), focus));
        return;
    }
    // The whole text, never elided: a mnemonic ampersand is written twice.
    m_button->setText(QString(m_label).replace(QLatin1Char('&'), QStringLiteral("&&")));
    m_button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Lifts the fixed 40 by 40 size that the compact form sets; otherwise the text would stay
    // squeezed into the tile.
    m_button->setMinimumSize(0, 32);
    m_button->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_button->setIconSize(QSize(18, 18));
    // With focus the border grows from 1 to 2 pixels and the padding shrinks by 1, so their sum
    // stays 5 by 11 and the text does not move.
    m_button->setStyleSheet(QStringLiteral("QToolButton { color: %1; background: %2; border: 1px solid %3;"
                                           " border-radius: 6px; padding: 4px 10px; font-weight: 600; }"
                                           " QToolButton:hover { background: %4; }"
                                           " QToolButton:focus { border: 2px solid %5; padding: 3px 9px; }")
                                .arg(m_textColor.name(), rgba(m_color, 0.06), rgba(m_color, 0.35), rgba(m_color, 0.14),
                                     focus));
}
