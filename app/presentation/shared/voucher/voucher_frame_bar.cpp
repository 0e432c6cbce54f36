/*
 * Lays out the voucher toolbar and keeps it in step with its controller. Presses go to the
 * controller's actions, and the controller's changed() signal comes back to redraw the bar from
 * the current params. The attachments button is the one part built anew, when the permission key
 * differs from the one it was built with. After each redraw the focus follower learns which
 * voucher is shown and whether a load or save still runs. The widgets hold no voucher state of
 * their own, so a new display rule belongs in render().
 */
#include "presentation/shared/voucher/voucher_frame_bar.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/record/record_save_offer.h"
#include "presentation/shared/voucher/document_registrant_chip.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/overlays/activity_indicator.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/page/flow_layout.h"
#include "presentation/widgets/page/frame_shortcuts.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/plain_label.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The factory is given no parent, so the button gets its owner here.
QPushButton *textButton(const QString &glyph, const QString &text, const char *name, QWidget *parent)
{
    QPushButton *button = OpsFormShell::textButton(glyph, text, QLatin1String(name));
    button->setParent(parent);
    return button;
}

QToolButton *iconButton(const QString &glyph, const QString &tooltip, const char *name, QWidget *parent)
{
    QToolButton *button = OpsFormShell::iconButton(glyph, tooltip, QLatin1String(name));
    button->setParent(parent);
    return button;
}
} // namespace

// The controller is made without a parent because the bar does not exist yet while the arguments
// of the delegated constructor are evaluated. The body then adopts it, so it is destroyed with the
// bar.
VoucherFrameBar::VoucherFrameBar(Params params, QWidget *parent, const Options &options)
    : VoucherFrameBar(new VoucherFrameBarController(std::move(params)), parent, options)
{
    m_controller->setParent(this);
}

// The controller must not be null: its params are read already in the initialiser list. It is not
// adopted here, so its owner has to keep it alive as long as the bar uses it. The follower starts
// with the voucher now shown, so the first display counts as no change and leaves the focus alone.
VoucherFrameBar::VoucherFrameBar(VoucherFrameBarController *controller, QWidget *parent, const Options &options)
    : QWidget(parent)
    , m_controller(controller)
    , m_numberLabel(options.numberLabel.isEmpty() ? AppLocalizations::of().bkVoucherNo() : options.numberLabel)
    , m_follower(this, controller->params().shown)
{
    setObjectName(QStringLiteral("voucherFrameBar"));
    const AppLocalizations &l = AppLocalizations::of();
    const QString loadLabel = options.loadLabel.isEmpty() ? l.bkLoadVoucher() : options.loadLabel;
    const QString newLabel = options.newLabel.isEmpty() ? l.bkNewVoucher() : options.newLabel;
    // One compact row: the number with Load, the frame's actions, then what the
    // form shows (read-only, the number on screen, the registrant); it wraps
    // onto a further line only on a narrow window.
    auto *flow = new FlowLayout(6, 4, this);
    flow->setContentsMargins(0, 0, 0, 0);

    SystemTextField::Options numberOptions;
    numberOptions.keyboardType = SystemTextField::KeyboardType::number;
    numberOptions.textDirection = Qt::LeftToRight;
    // Enter in the field takes the same path as a press on Load.
    numberOptions.onSubmitted = [this] {
        dropFocus();
        m_controller->loadAction();
    };
    m_number = new SystemTextField(m_numberLabel, m_controller->params().numberController, numberOptions, this);
    m_number->setObjectName(QStringLiteral("voucherNumberField"));
    // The caption would double the row's height: the field names itself.
    m_number->label()->hide();
    if (QLineEdit *edit = m_number->lineEdit()) {
        // A number of its own name is asked for by that name.
        edit->setPlaceholderText(options.numberLabel.isEmpty() ? l.bkEnterVoucherNo() : m_numberLabel);
        edit->setToolTip(m_numberLabel);
        edit->setAccessibleName(m_numberLabel);
        edit->setStyleSheet(QStringLiteral("QLineEdit { padding: 4px 8px; }"));
        edit->setFixedHeight(OpsFormShell::kToolbarButtonHeight);
        // The filter refits the field's width when the font changes.
        edit->installEventFilter(this);
    }
    // Measures the placeholder, so it has to come after the text is set above.
    fitNumberToItsHint();
    flow->addWidget(m_number);
    m_load = new QPushButton(loadLabel, this);
    m_load->setObjectName(QStringLiteral("loadVoucherButton"));
    m_load->setProperty("kitButton", QStringLiteral("filled"));
    m_load->setProperty("kitToolbar", true);
    m_load->setFixedHeight(OpsFormShell::kToolbarButtonHeight);
    // In a dialog an auto-default button could also answer Enter, on top of the field's own
    // onSubmitted.
    m_load->setAutoDefault(false);
    flow->addWidget(m_load);
    m_indicator = new ActivityIndicator(20, this);
    m_indicator->setFixedSize(48, 48);
    flow->addWidget(m_indicator);

    m_new = textButton(QStringLiteral("add"), newLabel, "newVoucherButton", this);
    // On a bar that does not browse these three pointers stay null, so each later use is guarded
    // by options.browses or a null check.
    if (options.browses) {
        m_search = textButton(QStringLiteral("search"), l.bkSearchByNumberDate(), "searchVoucherButton", this);
        m_previous = iconButton(QStringLiteral("chevron_left"), l.bkPrevVoucher(), "previousVoucherButton", this);
        m_next = iconButton(QStringLiteral("chevron_right"), l.bkNextVoucher(), "nextVoucherButton", this);
    }
    // Holds the place in the row, so that buildAttachments() can replace the button without
    // touching the flow layout.
    m_attachSlot = new QWidget(this);
    m_attachSlot->setObjectName(QStringLiteral("attachmentsSlot"));
    auto *slotLayout = new QHBoxLayout(m_attachSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    m_edit = textButton(QStringLiteral("edit_outlined"), l.bkEditUnlock(), "editUnlockButton", this);
    FrameShortcuts::tag(m_new, FrameShortcuts::Action::newVoucher, newLabel);
    FrameShortcuts::tag(m_edit, FrameShortcuts::Action::edit, l.bkEditUnlock());
    OpsFormShell::iconOnlyWhenNarrow(m_new);
    flow->addWidget(m_new);
    if (options.browses) {
        FrameShortcuts::tag(m_search, FrameShortcuts::Action::search, l.bkSearchByNumberDate());
        FrameShortcuts::tag(m_previous, FrameShortcuts::Action::previous, l.bkPrevVoucher());
        FrameShortcuts::tag(m_next, FrameShortcuts::Action::next, l.bkNextVoucher());
        OpsFormShell::iconOnlyWhenNarrow(m_search);
        for (QWidget *w : std::initializer_list<QWidget *>{m_search, m_previous, m_next})
            flow->addWidget(w);
    }
    flow->addWidget(m_attachSlot);
    flow->addWidget(m_edit);

    m_readOnlyHint = recordReadOnlyHint(this);
    flow->addWidget(m_readOnlyHint);

    m_currentLine = new PlainLabel(this);
    m_currentLine->setObjectName(QStringLiteral("currentVoucherLine"));
    m_currentLine->setStyleSheet(QStringLiteral("font-weight: 700;"));
    m_currentLine->setMinimumHeight(OpsFormShell::kToolbarButtonHeight);
    flow->addWidget(m_currentLine);

    m_chip = new DocumentRegistrantChip(m_controller->registrant(), this);
    // Narrow: the number field shows the number already, the registrant waits
    // for room, and Edit's unlock and the dimmed form say it is read only.
    OpsFormShell::dropWhenNarrow(m_readOnlyHint);
    OpsFormShell::dropWhenNarrow(m_currentLine);
    OpsFormShell::dropWhenNarrow(m_chip);
    OpsFormShell::iconOnlyWhenNarrow(m_edit);
    flow->addWidget(m_chip);

    // The press handlers capture the controller and use it as the connection's context: Qt drops
    // the connection when either the button or the controller goes, so no handler runs on a dead
    // controller.
    VoucherFrameBarController *c = m_controller;
    connect(m_load, &QPushButton::clicked, c, [c] {
        dropFocus();
        c->loadAction();
    });
    connect(m_new, &QPushButton::clicked, c, [c] {
        dropFocus();
        c->newAction();
    });
    if (options.browses) {
        connect(m_search, &QPushButton::clicked, c, [c] {
            dropFocus();
            fireAndForget(c->searchAction());
        });
        connect(m_previous, &QToolButton::clicked, c, [c] {
            dropFocus();
            fireAndForget(c->stepAction(false));
        });
        connect(m_next, &QToolButton::clicked, c, [c] {
            dropFocus();
            fireAndForget(c->stepAction(true));
        });
    }
    // The hook may be empty; render() hides the button in that case, and the check here covers a
    // click that arrives all the same.
    connect(m_edit, &QPushButton::clicked, c, [c] {
        if (c->params().onEditUnlock)
            c->params().onEditUnlock();
    });
    // The order matters: a rebuilt button has a new, empty badge that render() must fill, and the
    // follower comes last so that it acts on a bar already up to date. Loading and busy both count
    // as settling, which holds the focus move back until a later changed() reports neither.
    connect(c, &VoucherFrameBarController::changed, this, [this] {
        if (m_controller->params().permissionKey != m_builtKey)
            buildAttachments();
        render();
        m_follower.follow(m_controller->params().shown, m_controller->params().loading || m_controller->params().busy);
    });
    // Has to run before the first render(), which uses the badge without a null check.
    buildAttachments();
    render();
}

// Replaces the attachments button, its badge and, if there is a key, its permission gate. On the
// first call both pointers are null and the delete does nothing. Pointers handed out earlier by
// attachmentsButton(), attachmentsGate() or attachmentsBadge() do not survive a rebuild.
void VoucherFrameBar::buildAttachments()
{
    // The gate owns the button it wraps.
    if (m_gate)
        delete m_gate;
    else
        delete m_attachments;
    // Cleared because the branch without a key sets no gate; a stale pointer would be deleted
    // again on the next rebuild.
    m_gate = nullptr;
    const Params &params = m_controller->params();
    // Remembered for the comparison in the changed() handler, so that other param changes keep the
    // button.
    m_builtKey = params.permissionKey;
    // Made without a parent: either the gate or the slot takes it over below.
    m_attachments = iconButton(QStringLiteral("attach_file"), AppLocalizations::of().bkAttachments(),
                               "attachmentsButton", nullptr);
    // A child of the button and in no layout: it lies over the icon, is deleted with the button
    // and must be placed by hand.
    m_badge = new PlainLabel(m_attachments);
    m_badge->setObjectName(QStringLiteral("attachmentsBadge"));
    m_badge->setAlignment(Qt::AlignCenter);
    m_badge->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 8px; font-size: 10px;"
                                          " font-weight: 700; padding: 0 4px;")
                               .arg(AppColors::css(AppColors::red)));
    m_badge->setMinimumSize(16, 16);
    // A resize of the button moves its corner, and the filter then places the badge again.
    m_attachments->installEventFilter(this);
    VoucherFrameBarController *c = m_controller;
    connect(m_attachments, &QToolButton::clicked, c, [c] {
        dropFocus();
        fireAndForget(c->attachmentsAction());
    });
    // With a key the gate goes into the slot and wraps the button; without one the button goes in
    // directly and is shown with no permission check in this bar.
    if (params.permissionKey) {
        m_gate = new PermissionGate(*params.permissionKey, QStringLiteral("Attachments"), m_attachments,
                                    m_attachSlot);
        m_attachSlot->layout()->addWidget(m_gate);
    } else {
        m_attachments->setParent(m_attachSlot);
        m_attachSlot->layout()->addWidget(m_attachments);
    }
}

// Sets the changing parts from the params alone, whatever was shown before, so it can run any
// number of times. It reads m_badge and the other widgets directly and therefore needs a finished
// buildAttachments().
void VoucherFrameBar::render()
{
    const Params &params = m_controller->params();
    // Load and the indicator take turns: exactly one of them is set visible.
    m_load->setVisible(!params.loading);
    m_indicator->setVisible(params.loading);
    // Busy blocks what would put another voucher on the form. Edit and Attachments are not in the
    // list. The null check skips the browse buttons a bar may lack.
    for (QWidget *navigation : std::initializer_list<QWidget *>{m_number, m_load, m_new, m_search, m_previous, m_next}) {
        if (navigation)
            navigation->setEnabled(!params.busy);
    }

    // A count of 0 hides the badge. The text comes before adjustSize() and that before
    // placeBadge(), since the position depends on the final width: "120" needs more room than "3".
    const int count = params.attachmentCount;
    m_badge->setVisible(count >= 1);
    m_badge->setText(wholeNumberText(count));
    m_badge->adjustSize();
    placeBadge();

    // Needs both a read-only voucher and a form that gave an unlock hook.
    m_edit->setVisible(params.readOnly && bool(params.onEditUnlock));
    const QString hint = params.readOnlyHint.isEmpty() ? AppLocalizations::of().bkReadonly() : params.readOnlyHint;
    // An unchanged hint is not set again, so a redraw does not touch the label for nothing.
    if (m_readOnlyHint->text() != hint)
        m_readOnlyHint->setText(hint);
    m_readOnlyHint->setVisible(params.readOnly);
    // The line uses the same label as the number field. Without an id its text is cleared too, so
    // currentIdLine() never returns a label with an old number.
    if (params.currentId) {
        m_currentLine->setText(ltrIsolate(labelledNumber(m_numberLabel, *params.currentId)));
        m_currentLine->setVisible(true);
    } else {
        m_currentLine->clear();
        m_currentLine->setVisible(false);
    }
}

// A hint 130 px wide gives 130 + 36 = 166; one of 100 px gives 136 and is raised to the minimum of
// 150.
void VoucherFrameBar::fitNumberToItsHint()
{
    // Its hint whole where the row has room: the padding, the frame and the
    // line edit's own margins beside the text, in the face it is drawn in.
    int width = 150;
    if (QLineEdit *edit = m_number->lineEdit())
        width = std::max(width, edit->fontMetrics().horizontalAdvance(edit->placeholderText()) + 36);
    // Font and polish events can repeat; without this exit each would set the same width and
    // register the narrow width again.
    if (width == m_numberWidth)
        return;
    m_numberWidth = width;
    m_number->setFixedWidth(width);
    // Room for a twelve-digit number when the row is full.
    OpsFormShell::narrowWhenNarrow(m_number, 124);
}

// Only watches: the result comes from the base class, so neither widget loses an event. Polish
// matters because a style sheet's font can take effect only then, after the constructor has
// measured.
bool VoucherFrameBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_attachments && event->type() == QEvent::Resize)
        placeBadge();
    if (m_number && watched == m_number->lineEdit()
        && (event->type() == QEvent::FontChange || event->type() == QEvent::Polish))
        fitNumberToItsHint();
    return QWidget::eventFilter(watched, event);
}

// The badge sits on the clip's top end corner.
void VoucherFrameBar::placeBadge()
{
    // Right-to-left puts the badge at the left edge. Otherwise a 40 px button with a 16 px badge
    // gives x = 24, and qMax keeps a badge wider than its button from starting at a negative x.
    const int x = layoutDirection() == Qt::RightToLeft ? 0 : qMax(0, m_attachments->width() - m_badge->width());
    m_badge->move(x, 0);
}

// Acts on whichever widget of the application has the focus, not just those in the bar. A
// QLineEdit reports editingFinished as it loses focus, so handlers tied to that signal run before
// the action that follows.
void VoucherFrameBar::dropFocus()
{
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
}
