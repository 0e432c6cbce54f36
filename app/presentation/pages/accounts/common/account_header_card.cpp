/*
 * Draws a white card with an account's name, status chip, account line, opening date, creator and
 * a button that switches the account on or off. The constructor builds the widgets once, with
 * object names that start with the given prefix, and setValues() fills them in. The card keeps no
 * account state: a click only runs the callback, and the new state appears when the owner calls
 * setValues() again.
 */
#include "presentation/pages/accounts/common/account_header_card.h"

#include "l10n/app_localizations.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AccountHeaderCard::AccountHeaderCard(const QString &namePrefix, const QString &permissionKey, QString activateIcon,
                                     std::function<void()> onToggle, QWidget *parent)
    : QFrame(parent)
    , m_activateIcon(std::move(activateIcon))
{
    // The name is also the style sheet's selector: prefix "fund" gives "#fundHeaderCard". Tied to
    // that id, the border and background apply to the card and are not repeated on the labels
    // inside it.
    const QString cardName = namePrefix + QStringLiteral("HeaderCard");
    setObjectName(cardName);
    setStyleSheet(QStringLiteral("#%1 { background: white; border: 1px solid %2; border-radius: 12px; }")
                      .arg(cardName, AppColors::css(AppColors::outlineVariant)));
    auto *column = new QVBoxLayout(this);
    auto *nameRow = new QHBoxLayout;
    m_name = new PlainLabel(this);
    m_name->setObjectName(namePrefix + QStringLiteral("Name"));
    m_name->setStyleSheet(QStringLiteral("font-weight: 800; font-size: 16px;"));
    m_status = new PlainLabel(this);
    m_status->setObjectName(namePrefix + QStringLiteral("StatusChip"));
    nameRow->addWidget(m_name);
    nameRow->addWidget(m_status);
    nameRow->addStretch(1);
    column->addLayout(nameRow);
    m_accountLine = new PlainLabel(this);
    m_accountLine->setObjectName(namePrefix + QStringLiteral("AccountLine"));
    m_openingDate = new PlainLabel(this);
    m_createdBy = new PlainLabel(this);
    column->addWidget(m_accountLine);
    column->addWidget(m_openingDate);
    column->addWidget(m_createdBy);
    m_activeButton = new QPushButton(this);
    m_activeButton->setObjectName(namePrefix + QStringLiteral("ActiveToggle"));
    m_activeButton->setProperty("kitButton", QStringLiteral("text"));
    // The callback is moved into the handler, which then owns it. It is tested first because
    // calling an empty std::function throws.
    connect(m_activeButton, &QPushButton::clicked, this, [onToggle = std::move(onToggle)] {
        if (onToggle)
            onToggle();
    });
    // The button sits inside the gate for the "active" permission, so setValues() shows or hides
    // the gate and not the button itself.
    m_activeGate = new PermissionGate(permissionKey, QStringLiteral("active"), m_activeButton);
    column->addWidget(m_activeGate, 0, Qt::AlignLeading);
}

void AccountHeaderCard::setValues(bool isNew, const QString &name, bool active, const QString &accountKey,
                                  const QString &openedAt, const QString &openedBy)
{
    const AppLocalizations &loc = AppLocalizations::of();
    m_name->setText(name);
    // An unsaved account has no status to show, so the chip is hidden; its text and colours are
    // set all the same.
    m_status->setVisible(!isNew);
    m_status->setText(active ? loc.cgActive() : loc.cgInactive());
    m_status->setStyleSheet(active ? QStringLiteral("color: %1; background: %2; border-radius: 8px; padding: 2px 8px;")
                                         .arg(AppColors::css(AppColors::green), AppColors::css(AppColors::green, 0.12))
                                   : QStringLiteral("color: %1; background: %2; border-radius: 8px; padding: 2px 8px;")
                                         .arg(AppColors::css(AppColors::slate700), AppColors::css(AppColors::paleGrey)));
    m_accountLine->setText(isNew ? loc.exNotSavedYet() : loc.bkAccNumber() + QStringLiteral(": ") + ltrIsolate(accountKey));
    // The date and creator lines each need a saved account and a non-empty value, so no label is
    // left standing with nothing after its colon.
    m_openingDate->setVisible(!isNew && !openedAt.isEmpty());
    m_openingDate->setText(loc.dcOpeningDate() + QStringLiteral(": ") + ltrIsolate(openedAt));
    m_createdBy->setVisible(!isNew && !openedBy.isEmpty());
    m_createdBy->setText(loc.dcCreatedBy() + QStringLiteral(": ") + openedBy);
    // A gate at level 2 stays hidden even for a saved account; without that test this call would
    // show it again.
    m_activeGate->setVisible(!isNew && m_activeGate->level() != 2);
    // The chip names the present state and the button the opposite action: an active account
    // offers to deactivate, with the "block" icon, and an inactive one to activate, with the icon
    // given to the constructor.
    m_activeButton->setText(active ? loc.dcDeactivate() : loc.dcActivate());
    m_activeButton->setIcon(AppIcons::icon(active ? QStringLiteral("block") : m_activateIcon, AppColors::primaryBlue));
}
