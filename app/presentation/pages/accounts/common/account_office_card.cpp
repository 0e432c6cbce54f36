/*
 * Builds the labels and the button once in the constructor; after that only setValues changes
 * them, setting text, icon and visibility. The layout is the one DebtorsFilterCard brings, so
 * children are added to it and no new one is made. A press on the button goes to the onToggle
 * callback and changes nothing on the card, which shows a new state only when setValues is called
 * again.
 */
#include "presentation/pages/accounts/common/account_office_card.h"

#include "l10n/app_localizations.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/plain_label.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>

AccountOfficeCard::AccountOfficeCard(std::function<void()> onToggle, QWidget *parent)
    : DebtorsFilterCard({}, parent)
{
    setObjectName(QStringLiteral("debtorsFilterCard"));
    const auto bold = [this] {
        auto *label = new PlainLabel(this);
        label->setStyleSheet(QStringLiteral("font-weight: 700;"));
        label->setWordWrap(true);
        return label;
    };
    m_notSaved = bold();
    m_notSaved->setObjectName(QStringLiteral("accountNotSaved"));
    m_title = bold();
    m_title->setObjectName(QStringLiteral("accountTitle"));
    m_number = new PlainLabel(this);
    m_status = new PlainLabel(this);
    m_opened = new PlainLabel(this);
    m_createdBy = new PlainLabel(this);
    m_toggle = new QPushButton(this);
    m_toggle->setObjectName(QStringLiteral("accountActiveToggle"));
    m_toggle->setProperty("kitButton", QStringLiteral("text"));
    m_toggle->setAutoDefault(false);
    // The callback is moved into the lambda and lives as long as this connection. An empty
    // callback makes a press do nothing.
    connect(m_toggle, &QPushButton::clicked, this, [onToggle = std::move(onToggle)] {
        if (onToggle)
            onToggle();
    });
    for (QWidget *child : {static_cast<QWidget *>(m_notSaved), static_cast<QWidget *>(m_title),
                           static_cast<QWidget *>(m_number), static_cast<QWidget *>(m_status),
                           static_cast<QWidget *>(m_opened), static_cast<QWidget *>(m_createdBy)})
        layout()->addWidget(child);
    layout()->addWidget(m_toggle);
    layout()->setAlignment(m_toggle, Qt::AlignLeading);
    // Starts as a new record, so of the widgets made here only the "not saved yet" line is shown
    // until the first real values arrive.
    setValues(true, QString(), true, QString(), QString());
}

void AccountOfficeCard::setValues(bool isNew, const QString &title, bool active, const QString &openedAt,
                                  const QString &createdBy)
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QString separator = QStringLiteral(": ");
    m_notSaved->setText(loc.abNotSavedYet());
    m_notSaved->setVisible(isNew);
    m_title->setText(ltrIsolate(title));
    m_number->setText(loc.bkAccNumber() + separator + ltrIsolate(title));
    m_status->setText(loc.sysBrAccountStatus() + separator + (active ? loc.cgActive() : loc.cgInactive()));
    m_opened->setText(loc.dcOpeningDate() + separator + ltrIsolate(openedAt));
    m_createdBy->setText(loc.dcCreatedBy() + separator + createdBy);
    // These lines need a saved record but no particular value. The casts give labels and button
    // one element type for the braced list.
    for (QWidget *line : {static_cast<QWidget *>(m_title), static_cast<QWidget *>(m_number),
                          static_cast<QWidget *>(m_status), static_cast<QWidget *>(m_toggle)})
        line->setVisible(!isNew);
    // Date and creator also drop out when empty, so no line ends in a bare ": ".
    m_opened->setVisible(!isNew && !openedAt.isEmpty());
    m_createdBy->setVisible(!isNew && !createdBy.isEmpty());
    // The button names the action, not the state: an active account gets the deactivate text with
    // "block", an inactive one the activate text with "check_circle".
    m_toggle->setText(active ? loc.dcDeactivate() : loc.dcActivate());
    m_toggle->setIcon(AppIcons::icon(active ? QStringLiteral("block") : QStringLiteral("check_circle"),
                                     AppColors::primaryBlue));
}
