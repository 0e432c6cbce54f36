/*
 * Draws the top strip of a remittance form: the document number with its load button, the actions,
 * the voucher line, the registrant and the status banners. The widgets are created once in the
 * constructor, and their state then comes from one Params value. The owner passes a new value to
 * setParams(), which stores it, renders it and then informs the follower. Click handlers look up
 * their callbacks in the stored value when pressed, so new callbacks need no reconnecting.
 */
#include "presentation/pages/remittances/common/rm_form_chrome.h"

#include "l10n/app_localizations.h"
#include "presentation/shared/voucher/document_registrant_chip.h"
#include "presentation/shared/voucher/document_registrant_controller.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/overlays/activity_indicator.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/page/flow_layout.h"
#include "presentation/widgets/page/frame_shortcuts.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/plain_label.h"
#include "presentation/widgets/fields/digits_validator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// A tool named by its label beside the icon; by its icon alone on a narrow window.
QToolButton *rmTool(const QString &glyph, const QString &label, const QString &name)
{
    QToolButton *button = OpsFormShell::iconButton(glyph, label, name);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setText(label);
    button->setMinimumWidth(OpsFormShell::kToolbarButtonHeight);
    // QWIDGETSIZE_MAX is Qt's value for no upper limit; it lets the button grow as wide as its
    // label needs.
    button->setMaximumWidth(QWIDGETSIZE_MAX);
    OpsFormShell::iconOnlyWhenNarrow(button);
    return button;
}
} // namespace

// The follower is started from m_params.shown, since params has already been moved from by then.
RmFormChrome::RmFormChrome(Params params, QWidget *parent)
    : QWidget(parent)
    , m_params(std::move(params))
    , m_follower(this, m_params.shown)
{
    setObjectName(QStringLiteral("rmFormChrome"));
    const AppLocalizations &t = AppLocalizations::of();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    // The voucher frame's one row, as in the other voucher forms: the number
    // with Show, the actions, then what the form shows.
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("remTools"));
    auto *flow = new FlowLayout(6, 4, row);
    flow->setContentsMargins(0, 0, 0, 0);
    SystemTextField::Options numberOptions;
    numberOptions.keyboardType = SystemTextField::KeyboardType::number;
    numberOptions.textDirection = Qt::LeftToRight;
    // Enter in the field loads like the button does. Only loading is tested here, because render()
    // disables the field while the form is busy.
    numberOptions.onSubmitted = [this] {
        if (!m_params.loading && m_params.onLoad)
            m_params.onLoad();
    };
    m_number = new SystemTextField(t.remDocNo(), m_params.number, numberOptions, row);
    m_number->setObjectName(QStringLiteral("remDocNoField"));
    // The caption would double the row's height: the field names itself.
    m_number->label()->hide();
    m_number->setFixedWidth(130);
    if (QLineEdit *edit = m_number->lineEdit()) {
        edit->setValidator(digitsOnlyValidator(edit));
        edit->setPlaceholderText(t.remDocNo());
        edit->setToolTip(t.remDocNo());
        edit->setAccessibleName(t.remDocNo());
        edit->setStyleSheet(QStringLiteral("QLineEdit { padding: 4px 8px; }"));
        edit->setFixedHeight(OpsFormShell::kToolbarButtonHeight);
    }
    flow->addWidget(m_number);
    m_search = new QPushButton(t.dcShow(), row);
    m_search->setObjectName(QStringLiteral("remSearchButton"));
    m_search->setProperty("kitButton", QStringLiteral("filled"));
    m_search->setProperty("kitToolbar", true);
    m_search->setFixedHeight(OpsFormShell::kToolbarButtonHeight);
    // In a dialog, an auto-default button can be pressed by Enter in another field; this keeps
    // Enter with the number field's own handler.
    m_search->setAutoDefault(false);
    // The layout centres the indicator inside the button. render() blanks the caption during a
    // load, so the two are not drawn over each other.
    auto *searchLayout = new QHBoxLayout(m_search);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    m_indicator = new ActivityIndicator(8, m_search);
    searchLayout->addWidget(m_indicator, 0, Qt::AlignCenter);
    flow->addWidget(m_search);
    m_new = OpsFormShell::textButton(QStringLiteral("add"), t.remNew(), QStringLiteral("remNewButton"));
    m_edit = OpsFormShell::textButton(QStringLiteral("edit_outlined"), t.remEdit(), QStringLiteral("remEditButton"));
    m_history = rmTool(QStringLiteral("history"), t.remHistory(), QStringLiteral("remHistoryButton"));
    m_identity = rmTool(QStringLiteral("badge_outlined"), t.remIdentity(), QStringLiteral("remIdentityButton"));
    m_attachments = rmTool(QStringLiteral("attach_file"), t.remAttachments(), QStringLiteral("remAttachmentsButton"));
    m_print = rmTool(QStringLiteral("print"), t.remPrint(), QStringLiteral("remPrintButton"));
    FrameShortcuts::tag(m_new, FrameShortcuts::Action::newVoucher, t.remNew());
    FrameShortcuts::tag(m_edit, FrameShortcuts::Action::edit, t.remEdit());
    FrameShortcuts::tag(m_attachments, FrameShortcuts::Action::attachments, t.remAttachments());
    FrameShortcuts::tag(m_print, FrameShortcuts::Action::print, t.remPrint());
    OpsFormShell::iconOnlyWhenNarrow(m_new);
    // The order of this list is the order of the buttons in the row, and the row becomes their
    // owner.
    for (QWidget *w : std::initializer_list<QWidget *>{m_new, m_edit, m_history, m_identity, m_attachments, m_print}) {
        w->setParent(row);
        flow->addWidget(w);
    }

    m_readOnlyHint = new PlainLabel(t.bkReadonly(), row);
    m_readOnlyHint->setObjectName(QStringLiteral("remReadOnlyHint"));
    m_readOnlyHint->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(AppColors::css(AppColors::mutedGrey)));
    m_readOnlyHint->setMinimumHeight(OpsFormShell::kToolbarButtonHeight);
    m_readOnlyHint->setWordWrap(true);
    m_readOnlyHint->setFixedSize(140, OpsFormShell::kToolbarButtonHeight);
    flow->addWidget(m_readOnlyHint);

    m_voucherLine = new PlainLabel(row);
    m_voucherLine->setObjectName(QStringLiteral("remVoucherLine"));
    m_voucherLine->setStyleSheet(QStringLiteral("font-weight: 700;"));
    m_voucherLine->setMinimumHeight(OpsFormShell::kToolbarButtonHeight);
    flow->addWidget(m_voucherLine);

    m_registrant = new DocumentRegistrantController(this);
    m_chip = new DocumentRegistrantChip(m_registrant, row);
    // Narrow: the number field shows the number already, the registrant waits for room.
    OpsFormShell::dropWhenNarrow(m_voucherLine);
    OpsFormShell::dropWhenNarrow(m_chip);
    OpsFormShell::iconOnlyWhenNarrow(m_edit);
    flow->addWidget(m_chip);
    column->addWidget(row);

    m_bannerBox = new QWidget(this);
    m_bannerColumn = new QVBoxLayout(m_bannerBox);
    m_bannerColumn->setContentsMargins(0, 0, 0, 0);
    m_bannerColumn->setSpacing(0);
    column->addWidget(m_bannerBox);

    // An action the form does not offer is an empty function, and calling one would throw.
    const auto run = [](const std::function<void()> &action) {
        if (action)
            action();
    };
    // For the two actions that leave the current document. Busy is read at the click, not when the
    // handler is connected. The others go through run() and are not held back by it.
    const auto navigate = [this, run](const std::function<void()> &action) {
        if (!m_params.busy)
            run(action);
    };
    connect(m_search, &QPushButton::clicked, this, [this, navigate] { navigate(m_params.onLoad); });
    connect(m_new, &QPushButton::clicked, this, [this, navigate] { navigate(m_params.onNew); });
    connect(m_edit, &QPushButton::clicked, this, [this, run] { run(m_params.onEdit); });
    connect(m_history, &QToolButton::clicked, this, [this, run] { run(m_params.onHistory); });
    connect(m_identity, &QToolButton::clicked, this, [this, run] { run(m_params.onIdentity); });
    connect(m_attachments, &QToolButton::clicked, this, [this, run] { run(m_params.onAttachments); });
    connect(m_print, &QToolButton::clicked, this, [this, run] { run(m_params.onPrint); });
    // Brings the widgets into line with the first Params; without it they would keep their
    // construction defaults until setParams() is called.
    render();
}

// The new value must be stored first, as render() reads m_params. The follower comes last and is
// told whether the form is still loading or busy.
void RmFormChrome::setParams(Params params)
{
    m_params = std::move(params);
    render();
    m_follower.follow(m_params.shown, m_params.loading || m_params.busy);
}

// Lets the caller place the banners elsewhere. Only the layout lets go of the box: it stays this
// widget's child until it is given a new parent, and render() goes on filling it.
QWidget *RmFormChrome::takeBannerArea()
{
    layout()->removeWidget(m_bannerBox);
    return m_bannerBox;
}

// Direct children only, so labels nested inside a banner are not counted as banners.
QList<QLabel *> RmFormChrome::banners() const
{
    return m_bannerBox->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
}

// Sets the state from m_params alone, so it can be repeated at will. During a load only Show is
// disabled; while busy, New and the number field are too.
void RmFormChrome::render()
{
    const AppLocalizations &t = AppLocalizations::of();
    const Params &p = m_params;
    m_search->setEnabled(!p.loading && !p.busy);
    m_new->setEnabled(!p.busy);
    m_number->setEnabled(!p.busy);
    m_search->setText(p.loading ? QString() : AppLocalizations::of().dcShow());
    m_indicator->setVisible(p.loading);
    // Edit is offered only for a document that is open read-only and may be edited; in edit mode
    // it is hidden.
    m_edit->setVisible(p.readOnly && p.editable);

    // Having a voucher id is what counts as saved. Attachments need just that, while Print also
    // needs a callback.
    const bool saved = p.voucherId.has_value();
    m_attachments->setVisible(saved);
    m_print->setVisible(saved && bool(p.onPrint));

    m_voucherLine->setVisible(saved);
    if (saved) {
        // The number reads left to right in every language.
        m_voucherLine->setText(t.remDocNo() + QStringLiteral(": ") + ltrIsolate(QString::number(*p.voucherId)));
    }
    // Called without an id as well, so a new document does not keep the registrant of the previous
    // one.
    m_registrant->setDocument(p.regType, p.voucherId);
    m_readOnlyHint->setVisible(p.readOnly);

    // Banners are rebuilt only when their texts or order change, so other updates leave the
    // existing labels alone.
    if (p.banners != m_shownBanners) {
        m_shownBanners = p.banners;
        // Deleted at once, so the old labels are gone before the new ones are added. banners()
        // returns a separate list, which the deletions do not alter.
        for (QLabel *old : banners())
            delete old;
        for (const QString &text : p.banners) {
            QWidget *banner = remStatusBanner(text);
            banner->setParent(m_bannerBox);
            m_bannerColumn->addWidget(banner);
        }
    }
    // An empty box is hidden so that it takes no room or spacing in the column.
    m_bannerBox->setVisible(!p.banners.isEmpty());
}
