/*
 * Builds a one-row widget for a document: an icon, the title above a state text, and three
 * buttons. The constructor creates the children once, wires each button to a caller-supplied
 * callback through newButton, and ends in setState, which derives what varies from two flags. A
 * click only runs its callback; the icon, text and buttons change when setState is called again.
 */
#include "presentation/pages/orders/common/order_scan_slot.h"

#include "l10n/app_localizations.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

OrderScanSlot::OrderScanSlot(const QString &title, bool present, bool editable, std::function<void()> onUpload,
                             std::function<void()> onView, std::function<void()> onDelete, QWidget *parent)
    : QWidget(parent)
{
    const AppLocalizations &t = AppLocalizations::of();
    setObjectName(QStringLiteral("orderScanSlot"));
    // A plain QWidget subclass paints no style sheet background or border without this attribute.
    setAttribute(Qt::WA_StyledBackground, true);
    // The id selector keeps the border off the child labels and buttons.
    setStyleSheet(QStringLiteral("#orderScanSlot { background: white; border: 1px solid %1; border-radius: 10px; }")
                      .arg(AppColors::css(AppColors::slate700, 0.25)));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 6, 6);
    row->setSpacing(8);
    m_icon = new QLabel(this);
    row->addWidget(m_icon);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *name = new PlainLabel(this);
    name->setText(title);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    texts->addWidget(name);
    m_state = new PlainLabel(this);
    m_state->setObjectName(QStringLiteral("orderScanState"));
    m_state->setStyleSheet(QStringLiteral("color: %1; font-size: 9pt;").arg(AppColors::css(AppColors::slate700)));
    texts->addWidget(m_state);
    row->addLayout(texts, 1);
    m_view = newButton(QStringLiteral("visibility"), AppColors::primaryBlue, t.ordView(), std::move(onView));
    m_view->setObjectName(QStringLiteral("orderScanView"));
    m_delete = newButton(QStringLiteral("delete_outline"), AppColors::red, t.bkDeleteVoucher(), std::move(onDelete));
    m_delete->setObjectName(QStringLiteral("orderScanDelete"));
    m_upload = newButton(QStringLiteral("upload"), AppColors::primaryBlue, t.ordUpload(), std::move(onUpload));
    m_upload->setObjectName(QStringLiteral("orderScanUpload"));
    for (QToolButton *button : {m_view, m_delete, m_upload})
        row->addWidget(button);
    // Must come last: setState uses the icon, the state label and all three buttons, and those
    // pointers have no default value.
    setState(present, editable);
}

QToolButton *OrderScanSlot::newButton(const QString &icon, QRgb color, const QString &tip,
                                      std::function<void()> onPressed)
{
    auto *button = new QToolButton(this);
    button->setIcon(AppIcons::icon(icon, color));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    // The callback is moved into the connection and lives as long as it does; an empty one makes
    // the click do nothing.
    connect(button, &QToolButton::clicked, this, [onPressed = std::move(onPressed)] {
        if (onPressed)
            onPressed();
    });
    return button;
}

void OrderScanSlot::setState(bool present, bool editable)
{
    const AppLocalizations &t = AppLocalizations::of();
    m_present = present;
    m_icon->setPixmap(present ? AppIcons::icon(QStringLiteral("check_circle"), AppColors::accentBlue).pixmap(22, 22)
                              : AppIcons::icon(QStringLiteral("insert_drive_file"), AppColors::slate700).pixmap(22, 22));
    m_state->setText(present ? t.ordView() : t.ordNoDoc());
    // A present document shows view, plus delete if editable; an absent one shows upload if
    // editable and no button otherwise. Delete and upload are thus never shown together.
    m_view->setVisible(present);
    m_delete->setVisible(present && editable);
    m_upload->setVisible(!present && editable);
}
