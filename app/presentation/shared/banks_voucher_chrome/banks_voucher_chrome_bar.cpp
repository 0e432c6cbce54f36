/*
 * Draws the control strip of a bank voucher form and turns its buttons into calls on the owner's
 * callbacks. What it shows comes from m_params, which setParams() replaces as a whole before
 * render() applies it. onLoad takes no argument, so search and step write the number they found
 * into the shared text controller first and call onLoad afterwards. These two wait for an answer
 * and check that the bar still exists before touching it again. The attachments button is rebuilt
 * separately, because it depends on the permission key.
 */
#include "presentation/shared/banks_voucher_chrome/banks_voucher_chrome_bar.h"

#include "core/async/busy_lease.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/banks_voucher_chrome/banks_voucher_chrome.h"
#include "presentation/shared/banks_voucher_chrome/document_registrant_chip.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/activity_indicator.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/flow_layout.h"
#include "presentation/widgets/permission_gate.h"
#include "presentation/widgets/system_text_field.h"
#include "presentation/widgets/text_controller.h"
#include "presentation/widgets/utils.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QPushButton *textButton(const QString &glyph, const QString &text, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(AppIcons::icon(glyph, AppColors::primaryBlue), text, parent);
    button->setObjectName(QLatin1String(name));
    button->setProperty("kitButton", QStringLiteral("text"));
    // Keeps Enter in a dialog's text field from pressing one of these buttons.
    button->setAutoDefault(false);
    return button;
}

// The parent may be null, as it is for the attachments button, whose parent is settled only after
// it is known whether a gate wraps it.
QToolButton *iconButton(const QString &glyph, const QString &tooltip, const char *name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(AppIcons::icon(glyph, AppColors::primaryBlue));
    button->setIconSize(QSize(22, 22));
    button->setToolTip(tooltip);
    button->setAutoRaise(true);
    button->setMinimumSize(36, 36);
    return button;
}
} // namespace

BanksVoucherChromeBar::BanksVoucherChromeBar(Params params, QWidget *parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("banksVoucherChromeBar"));
    const AppLocalizations &l = AppLocalizations::of();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    // Number field with Load, or the indicator while the form loads.
    auto *top = new QHBoxLayout;
    SystemTextField::Options numberOptions;
    numberOptions.keyboardType = SystemTextField::KeyboardType::number;
    numberOptions.textDirection = Qt::LeftToRight;
    // Enter in the field takes the same path as the Load button, including the check of the
    // number.
    numberOptions.onSubmitted = [this] { loadAction(); };
    m_number = new SystemTextField(l.bkVoucherNo(), m_params.numberController, numberOptions, this);
    m_number->setObjectName(QStringLiteral("voucherNumberField"));
    if (m_number->lineEdit())
        m_number->lineEdit()->setPlaceholderText(l.bkEnterVoucherNo());
    top->addWidget(m_number, 1);
    m_load = new QPushButton(l.bkLoadVoucher(), this);
    m_load->setObjectName(QStringLiteral("loadVoucherButton"));
    m_load->setProperty("kitButton", QStringLiteral("filled"));
    m_load->setAutoDefault(false);
    top->addWidget(m_load, 0, Qt::AlignBottom);
    m_indicator = new ActivityIndicator(20, this);
    m_indicator->setFixedSize(48, 48);
    top->addWidget(m_indicator, 0, Qt::AlignBottom);
    column->addLayout(top);

    // The actions, wrapping onto further lines on narrow forms.
    auto *actions = new QWidget(this);
    actions->setObjectName(QStringLiteral("voucherActions"));
    auto *flow = new FlowLayout(4, 4, actions);
    flow->setContentsMargins(0, 0, 0, 0);
    m_new = textButton(QStringLiteral("add"), l.bkNewVoucher(), "newVoucherButton", actions);
    m_search = textButton(QStringLiteral("search"), l.bkSearchByNumberDate(), "searchVoucherButton", actions);
    m_previous = iconButton(QStringLiteral("chevron_left"), l.bkPrevVoucher(), "previousVoucherButton", actions);
    m_next = iconButton(QStringLiteral("chevron_right"), l.bkNextVoucher(), "nextVoucherButton", actions);
    // A fixed place in the row of actions. The attachments button can be replaced inside it
    // without losing its position between the arrows and Edit.
    m_attachSlot = new QWidget(actions);
    m_attachSlot->setObjectName(QStringLiteral("attachmentsSlot"));
    auto *slotLayout = new QHBoxLayout(m_attachSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    m_edit = textButton(QStringLiteral("edit_outlined"), l.bkEditUnlock(), "editUnlockButton", actions);
    // The casts give the list a single element type, which the loop needs to deduce it. The order
    // here is the order on screen.
    for (QWidget *w : {static_cast<QWidget *>(m_new), static_cast<QWidget *>(m_search),
                       static_cast<QWidget *>(m_previous), static_cast<QWidget *>(m_next), m_attachSlot,
                       static_cast<QWidget *>(m_edit)})
        flow->addWidget(w);
    column->addWidget(actions);

    m_readOnlyHint = new QLabel(l.bkReadonly(), this);
    m_readOnlyHint->setObjectName(QStringLiteral("readOnlyHint"));
    m_readOnlyHint->setStyleSheet(QStringLiteral("color: %1; font-size: 11px;").arg(AppColors::css(AppColors::mutedGrey)));
    column->addWidget(m_readOnlyHint);

    m_currentLine = new QLabel(this);
    m_currentLine->setObjectName(QStringLiteral("currentVoucherLine"));
    m_currentLine->setStyleSheet(QStringLiteral("font-weight: 700;"));
    column->addWidget(m_currentLine);

    m_chip = new DocumentRegistrantChip(m_params.regType, m_params.currentId, this);
    column->addWidget(m_chip);

    connect(m_load, &QPushButton::clicked, this, [this] { loadAction(); });
    connect(m_new, &QPushButton::clicked, this, [this] { newAction(); });
    connect(m_search, &QPushButton::clicked, this, [this] { fireAndForget(searchAction()); });
    connect(m_previous, &QToolButton::clicked, this, [this] { fireAndForget(stepAction(false)); });
    connect(m_next, &QToolButton::clicked, this, [this] { fireAndForget(stepAction(true)); });
    // The callback is looked up at the time of the click, so one that arrives later through
    // setParams() works without a new connection.
    connect(m_edit, &QPushButton::clicked, this, [this] {
        if (m_params.onEditUnlock)
            m_params.onEditUnlock();
    });
    // Needs m_attachSlot from above, and must come before render(), which writes to the badge
    // created in it.
    _buildAttachments();
    render();
}

// The gate receives its key when it is constructed, so a different key means a new gate and
// button. For other changes render() is enough, and the existing button stays.
void BanksVoucherChromeBar::setParams(Params params)
{
    m_params = std::move(params);
    if (m_params.permissionKey != m_builtKey)
        _buildAttachments();
    render();
}

// Replaces the attachments button, its badge and its gate if there is one. A render() has to
// follow, because the new badge has neither its count nor its visibility yet.
void BanksVoucherChromeBar::_buildAttachments()
{
    // The gate owns the button it wraps.
    if (m_gate)
        delete m_gate;
    else
        delete m_attachments;
    // Without a key no gate is created below, and the next call decides by this pointer whether to
    // delete the gate or the button.
    m_gate = nullptr;
    // Remembered so that setParams() can tell whether the key has changed since this build.
    m_builtKey = m_params.permissionKey;
    m_attachments = iconButton(QStringLiteral("attach_file"), AppLocalizations::of().bkAttachments(),
                               "attachmentsButton", nullptr);
    // The badge is a child of the button and goes away with it, so it needs no deletion of its
    // own.
    m_badge = new QLabel(m_attachments);
    m_badge->setObjectName(QStringLiteral("attachmentsBadge"));
    m_badge->setAlignment(Qt::AlignCenter);
    m_badge->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 8px; font-size: 10px;"
                                          " font-weight: 700; padding: 0 4px;")
                               .arg(AppColors::css(AppColors::red)));
    m_badge->setMinimumSize(16, 16);
    // The badge is positioned by hand and not by a layout, so the bar watches the button's size to
    // keep it in the corner. Each rebuilt button needs the filter anew.
    m_attachments->installEventFilter(this);
    connect(m_attachments, &QToolButton::clicked, this, [this] { fireAndForget(attachmentsAction()); });
    if (m_params.permissionKey) {
        m_gate = new PermissionGate(*m_params.permissionKey, QStringLiteral("Attachments"), m_attachments,
                                    m_attachSlot);
        m_attachSlot->layout()->addWidget(m_gate);
    } else {
        m_attachments->setParent(m_attachSlot);
        m_attachSlot->layout()->addWidget(m_attachments);
    }
}

void BanksVoucherChromeBar::render()
{
    m_load->setVisible(!m_params.loading);
    m_indicator->setVisible(m_params.loading);

    const int count = m_params.attachmentCount;
    // A count of 0 hides the badge, though its text is still set.
    m_badge->setVisible(count >= 1);
    m_badge->setText(QString::number(count));
    // No layout sizes the badge, so it has to adapt to its text here. This comes before
    // _placeBadge(), which reads its width: going from 9 to 10 attachments may widen it.
    m_badge->adjustSize();
    _placeBadge();

    // Edit needs both a read-only form and a callback to unlock it; the hint below depends on the
    // read-only state alone.
    m_edit->setVisible(m_params.readOnly && bool(m_params.onEditUnlock));
    m_readOnlyHint->setVisible(m_params.readOnly);
    if (m_params.currentId) {
        // The two characters around the text open and close a left-to-right isolate, so the label,
        // colon and number keep this order in a right-to-left layout.
        m_currentLine->setText(u'\u2066' + AppLocalizations::of().bkVoucherNo() + QStringLiteral(": ")
                               + QString::number(*m_params.currentId) + u'\u2069');
        m_currentLine->setVisible(true);
    } else {
        m_currentLine->clear();
        m_currentLine->setVisible(false);
    }
    m_chip->setDocument(m_params.regType, m_params.currentId);
}

bool BanksVoucherChromeBar::eventFilter(QObject *watched, QEvent *event)
{
    // At this point the button already has its new width, so the badge can be placed at once. The
    // event is only observed and still reaches the button.
    if (watched == m_attachments && event->type() == QEvent::Resize)
        _placeBadge();
    return QWidget::eventFilter(watched, event);
}

// The badge sits on the clip's top end corner.
void BanksVoucherChromeBar::_placeBadge()
{
    // For a button 36 wide and a badge 16 wide, x is 20 and the right edges meet. A badge wider
    // than the button would give a negative x and is held at 0. In right-to-left layouts the end
    // corner is on the left, so x is 0.
    const int x = layoutDirection() == Qt::RightToLeft ? 0 : qMax(0, m_attachments->width() - m_badge->width());
    m_badge->move(x, 0);
}

// Surrounding spaces are removed before the text is read. No range is checked here, so each caller
// has to deal with 0 and negative numbers itself.
std::optional<qint64> BanksVoucherChromeBar::_typedNumber() const
{
    if (!m_params.numberController)
        return std::nullopt;
    return systemInt(m_params.numberController->text().trimmed());
}

// Acts on whichever widget of the application has the focus, not just on those of this bar.
void BanksVoucherChromeBar::_dropFocus()
{
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
}

// Checks the typed number but does not pass it on, as it is already in the shared controller. A
// typed 0 brings up the hint, while 12 leads to onLoad.
void BanksVoucherChromeBar::loadAction()
{
    _dropFocus();
    const std::optional<qint64> number = _typedNumber();
    if (!number || *number < 1) {
        Utils::showSnackBar(AppLocalizations::of().bkEnterVoucherNo(), SnackBarType::info);
        return;
    }
    if (m_params.onLoad)
        m_params.onLoad();
}

void BanksVoucherChromeBar::newAction()
{
    _dropFocus();
    // Cleared before onNew runs, so the callback already finds the field empty.
    if (m_params.numberController)
        m_params.numberController->clear();
    if (m_params.onNew)
        m_params.onNew();
}

// Lets the user pick a document, then loads it as if its number had been typed. Ending the search
// without a row stops quietly, while a row without an id of at least 1 shows a message.
QCoro::Task<void> BanksVoucherChromeBar::searchAction()
{
    QPointer<BanksVoucherChromeBar> self(this);
    _dropFocus();
    const int regType = m_params.regType;
    const std::optional<QVariantMap> row = co_await BanksVoucherChrome::searchDocument(regType);
    // The bar may have been destroyed during the wait, and m_params with it, so `self` is tested
    // before any member is used.
    if (!self || !row)
        co_return;
    const std::optional<qint64> id = BanksVoucherChrome::extractVoucherId(*row);
    if (!id || *id < 1) {
        Utils::showSnackBar(AppLocalizations::of().emptyList(), SnackBarType::error);
        co_return;
    }
    // Written before onLoad, which has no parameter to carry the number.
    if (m_params.numberController)
        m_params.numberController->setText(QString::number(*id));
    if (m_params.onLoad)
        m_params.onLoad();
}

// Asks for the voucher before or after the present one and loads it.
QCoro::Task<void> BanksVoucherChromeBar::stepAction(bool next)
{
    QPointer<BanksVoucherChromeBar> self(this);
    _dropFocus();
    // One step at a time: a second press would load whichever answer came last.
    auto lease = BusyLease::take(this, m_stepping);
    // No lease means that an earlier step is still waiting, and this press is dropped, not queued.
    if (!lease)
        co_return;
    // The loaded document wins over the typed number: with 120 loaded and 95 typed, the step
    // starts from 120. With neither it starts from 0.
    const qint64 start = m_params.currentId ? *m_params.currentId : _typedNumber().value_or(0);
    const int regType = m_params.regType;
    const VoucherNavigation result = co_await BanksVoucherChrome::navigate(start, next, regType);
    if (!self)
        co_return;
    // Given back as soon as the answer is in, before onLoad runs, so the next press does not
    // depend on what the callback does.
    lease->release();
    if (result.id) {
        if (m_params.numberController)
            m_params.numberController->setText(QString::number(*result.id));
        if (m_params.onLoad)
            m_params.onLoad();
        co_return;
    }
    // No id and no error means the end of the sequence, and "invalid" is reported the same way.
    // Other error texts are shown as they came.
    if (!result.error || *result.error == QLatin1String("invalid"))
        Utils::showSnackBar(AppLocalizations::of().bkNoMoreVouchers(), SnackBarType::info);
    else
        Utils::showSnackBar(*result.error, SnackBarType::info);
}

QCoro::Task<void> BanksVoucherChromeBar::attachmentsAction()
{
    QPointer<BanksVoucherChromeBar> self(this);
    _dropFocus();
    // The loaded document comes first here too, with the typed number as the fallback, so
    // attachments can be opened before the voucher is loaded.
    const std::optional<qint64> id = m_params.currentId ? m_params.currentId : _typedNumber();
    if (!id || *id <= 0) {
        Utils::showSnackBar(AppLocalizations::of().bkSelectDocumentFirst(), SnackBarType::info);
        co_return;
    }
    // Copied out of m_params before the wait, because setParams() may replace it or the bar may go
    // away while the attachments are open. The call below works with these copies alone, so they
    // all belong to the same document.
    const std::function<void()> onChanged = m_params.onAttachmentsChanged;
    const int regType = m_params.regType;
    const std::optional<qint64> sanadId = m_params.sanadId;
    const qint64 regId = *id;
    co_await BanksVoucherChrome::openAttachments(onChanged, regId, regType, sanadId);
}
