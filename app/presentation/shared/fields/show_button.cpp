/*
 * Builds a push button whose icon, spinner and text are child widgets in a layout of its own,
 * instead of the button's built-in text. Clicks run the stored callback, and setLoading alone
 * switches between the idle and busy looks, both at construction and later.
 */
#include "presentation/shared/fields/show_button.h"

#include "l10n/app_localizations.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/overlays/activity_indicator.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

ShowButton::ShowButton(std::function<void()> onPressed, bool loading, Shape shape, QWidget *parent)
    : QWidget(parent)
    , m_onPressed(std::move(onPressed))
    , m_shape(shape)
{
    setObjectName(QStringLiteral("debtorsShowButton"));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_button = new QPushButton(this);
    m_button->setObjectName(QStringLiteral("debtorsShowButtonButton"));
    m_button->setFixedHeight(48);
    m_button->setSizePolicy(shape == Shape::wide ? QSizePolicy::Expanding : QSizePolicy::Preferred,
                            QSizePolicy::Fixed);
    // The filled buttons' look, their focus ring too.
    m_button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; border: none; border-radius: 12px; padding: 0 16px; }"
                       "QPushButton:focus { border: 2px solid %3; }"
                       "QPushButton:disabled { background: %2; }")
            .arg(AppColors::css(AppColors::lightBlue), AppColors::css(AppColors::lightBlue, 0.7),
                 AppColors::css(AppColors::focusOnFill)));
    outer->addWidget(m_button);

    auto *row = new QHBoxLayout(m_button);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(8);
    row->addStretch(1);
    if (shape == Shape::wide) {
        m_icon = new PlainLabel(m_button);
        // Rendered at the widget's pixel ratio so that the 18 by 18 icon stays sharp on dense
        // screens.
        m_icon->setPixmap(AppIcons::icon(QStringLiteral("search"), AppColors::white).pixmap(QSize(18, 18), devicePixelRatioF()));
        row->addWidget(m_icon);
    }
    m_spinner = new ActivityIndicator(8, m_button);
    m_spinner->setColor(Qt::white);
    m_spinner->hide();
    row->addWidget(m_spinner);
    m_text = new PlainLabel(AppLocalizations::of().dcShow(), m_button);
    QFont font = m_text->font();
    font.setBold(true);
    m_text->setFont(font);
    m_text->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    row->addWidget(m_text);
    row->addStretch(1);
    // The children lie on top of the button, so without this they would take the clicks meant for
    // it. The icon is null in the compact shape, hence the check.
    for (QWidget *w : {static_cast<QWidget *>(m_icon), static_cast<QWidget *>(m_text),
                       static_cast<QWidget *>(m_spinner)}) {
        if (w)
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // QPushButton sizes itself by its own text, empty here, and not by the layout inside it. The
    // 32 covers the row's left and right margins of 16, so a text 40 wide gives a minimum of 72.
    // The width also holds while the spinner replaces the text.
    if (shape == Shape::compact)
        m_button->setMinimumWidth(m_text->sizeHint().width() + 32);

    connect(m_button, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function would throw, so a button without a callback just ignores
        // the press.
        if (m_loading || !m_onPressed)
            return;
        m_onPressed();
    });
    // Comes last because it touches the button, spinner and text, and picks what to hide by
    // whether an icon was made.
    setLoading(loading);
}

void ShowButton::setLoading(bool loading)
{
    m_loading = loading;
    m_button->setEnabled(!loading);
    m_spinner->setVisible(loading);
    if (m_icon)
        m_icon->setVisible(!loading);
    else
        m_text->setVisible(!loading);
}
