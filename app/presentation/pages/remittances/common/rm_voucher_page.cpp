/*
 * Builds and refreshes the page that remittance voucher forms derive from, with a
 * RemittVoucherController as the source of its state. A derived constructor calls start(), which
 * puts up the loading body and ties render() to the controller's changed signal. The first
 * render() that finds the controller no longer loading runs build(), which calls buildOwn() so the
 * form can fill its blocks; later renders push the controller's values into the widgets that
 * exist. Input goes the other way, through handlers that hold the controller by QPointer and do
 * nothing once it is gone.
 */
#include "presentation/pages/remittances/common/rm_voucher_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/remittances/common/rm_form_fields.h"
#include "presentation/pages/remittances/common/rm_voucher_controller.h"
#include "presentation/pages/remittances/common/rm_voucher_section.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/shared/voucher/voucher_frame_params.h"
#include "presentation/widgets/fields/ops_field_pair.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/page/ops_form_columns.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/page/system_section_header.h"
#include "presentation/widgets/plain_label.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The frame's state, with the remittance files sheet behind Attachments.
VoucherFrameBarParams rmFrameParams(RemittVoucherController *c)
{
    // The constructor and render() both take their params from here, so the attachments handler is
    // put back in each new set.
    VoucherFrameBarParams params = voucherFrameParams(c);
    const QPointer<RemittVoucherController> guard = c;
    params.onAttachments = [guard] {
        if (guard)
            fireAndForget(guard->openAttachments(AppLocalizations::of()));
    };
    return params;
}

// Read once, when the page is constructed, so the labels are those of that moment and whether
// Print is offered is settled for the page's life. State that changes goes through rmFrameParams()
// instead.
VoucherPageFrameOptions rmFrameOptions(RemittVoucherController *c, bool prints)
{
    const AppLocalizations &t = AppLocalizations::of();
    VoucherPageFrameOptions options;
    // A remittance is found by its document number: no search and no steps
    // through the vouchers of its type.
    options.bar.browses = false;
    options.bar.numberLabel = t.remDocNo();
    options.bar.loadLabel = t.dcShow();
    options.bar.newLabel = t.remNew();
    options.openNewLabel = t.bkOpenNewAfterSave();
    if (prints) {
        // The texts are looked up at the click, so the handler keeps no reference to those of
        // construction time.
        options.onPrint = [guard = QPointer<RemittVoucherController>(c)] {
            if (guard)
                fireAndForget(guard->printDoc(AppLocalizations::of()));
        };
        options.printLabel = t.remPrint();
    }
    return options;
}

// A tool named by its label beside the icon; by its icon alone on a narrow window.
QToolButton *rmPageTool(const QString &glyph, const QString &label, const QString &name)
{
    QToolButton *button = OpsFormShell::iconButton(glyph, label, name);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setText(label);
    button->setMinimumWidth(OpsFormShell::kToolbarButtonHeight);
    // QWIDGETSIZE_MAX is Qt's value for no maximum, so the button can grow as wide as its label
    // needs, while the minimum keeps it from getting narrower than a toolbar button is high.
    button->setMaximumWidth(QWIDGETSIZE_MAX);
    OpsFormShell::iconOnlyWhenNarrow(button);
    return button;
}

// The money block's state and the controller's handlers for it.
RmVoucherSectionParams rmSectionParams(RemittVoucherController *c, const QString &againstBaseLabel)
{
    // The handlers share this guarded pointer, while the values are read straight from c, which
    // must therefore not be null. They are the values of the moment, so render() makes a new set
    // each time.
    QPointer<RemittVoucherController> ctl(c);
    RmVoucherSectionParams section;
    section.againstBaseRate = c->againstBaseRate();
    section.againstCry = c->againstCry();
    section.amount = c->amount();
    section.charge = c->charge();
    section.commission = c->commission();
    section.total = c->total();
    section.cry = c->cry();
    section.currencies = c->currencies();
    section.onAgainstCurrencyChanged = [ctl](std::optional<qint64> id) {
        if (ctl)
            ctl->onAgainstCurrencyChanged(id);
    };
    section.onCurrencyChanged = [ctl](std::optional<qint64> id) {
        if (ctl)
            ctl->onCurrencyChanged(id);
    };
    section.onSignChanged = [ctl](int sign) {
        if (ctl)
            ctl->onSignChanged(sign);
    };
    section.rate = c->rate();
    section.sign = c->sign();
    section.againstBaseLabel = againstBaseLabel;
    return section;
}

// Returns the layout to add widgets to, not the named box around it; build() gets back to the box
// through parentWidget(). The box is a child of form from the start, so a block left out of the
// columns still has an owner.
QVBoxLayout *rmFormBlock(QWidget *form, const QString &name)
{
    auto *box = new QWidget(form);
    box->setObjectName(name);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    return column;
}
} // namespace

// The initialiser list dereferences form, so it must not be null. The body stops short of
// rendering: buildOwn() and renderOwn() are pure virtual here and can be reached only once the
// derived constructor runs, hence the separate start().
RmVoucherPage::RmVoucherPage(RemittVoucherController *form, const QString &title, const QString &namePrefix,
                             bool prints, QWidget *parent)
    : QWidget(parent)
    , m_rm(form)
    , m_frame(form, form->kind().resource, QStringLiteral("rm"), rmFrameParams(form), rmFrameOptions(form, prints))
    , m_title(title)
    , m_prefix(namePrefix)
{
    const AppLocalizations &t = AppLocalizations::of();
    const QPointer<RemittVoucherController> c = form;
    m_history = rmPageTool(QStringLiteral("history"), t.remHistory(), QStringLiteral("rmHistoryButton"));
    m_identity = rmPageTool(QStringLiteral("badge_outlined"), t.remIdentity(), QStringLiteral("rmIdentityButton"));
    connect(m_history, &QToolButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->pickHistory(AppLocalizations::of()));
    });
    connect(m_identity, &QToolButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->pickIdentity(AppLocalizations::of()));
    });
}

// This body runs before QWidget deletes its children, so tools sitting in the toolbar can still be
// asked for their parent and are left to it.
RmVoucherPage::~RmVoucherPage()
{
    // The tools wait for the toolbar the form's content brings; closed
    // before it came, nothing else holds them.
    for (QToolButton *tool : {m_history, m_identity}) {
        if (!tool->parent())
            delete tool;
    }
}

void RmVoucherPage::start()
{
    // The loading body comes first because the render() below may go straight on to build() when
    // the controller has already loaded. Without that direct call, such a page would wait for the
    // next changed signal.
    m_frame.buildLoading(this, m_title);
    connect(m_rm, &PageController::changed, this, &RmVoucherPage::render);
    render();
}

void RmVoucherPage::build()
{
    // A non-null m_content also marks the page as built: render() tests it to build no more than
    // once and to leave the fields alone until then.
    m_content = new QWidget;
    m_content->setObjectName(m_prefix + QStringLiteral("Content"));
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    m_bannerBox = new QWidget(m_content);
    m_bannerBox->setObjectName(QStringLiteral("rmBanners"));
    auto *banners = new QVBoxLayout(m_bannerBox);
    banners->setContentsMargins(0, 0, 0, 0);
    banners->setSpacing(0);
    m_bannerBox->hide();
    column->addWidget(m_bannerBox);
    column->addWidget(new SystemSectionHeader(m_title, m_content));

    m_form = new QWidget(m_content);
    m_form->setObjectName(m_prefix + QStringLiteral("Form"));
    m_details = rmFormBlock(m_form, m_prefix + QStringLiteral("Details"));
    m_money = rmFormBlock(m_form, m_prefix + QStringLiteral("Money"));
    m_after = rmFormBlock(m_form, m_prefix + QStringLiteral("More"));

    // Has to run before the count below, which decides whether the third block gets a place. All
    // three columns exist by now, so the form can add to any of them.
    buildOwn();

    // The blocks in their order; the money block heads the second column.
    QList<QWidget *> blocks{m_details->parentWidget(), m_money->parentWidget()};
    // With one widget in m_after the list holds three blocks; with none it holds two, and the
    // empty box is hidden.
    if (m_after->count() > 0)
        blocks << m_after->parentWidget();
    else
        m_after->parentWidget()->hide();
    auto *form = new QVBoxLayout(m_form);
    form->setContentsMargins(0, 0, 0, 0);
    form->addWidget(new OpsFormColumns(blocks));
    column->addWidget(m_form);
    // The error line stands outside m_form, so disabling the form of a read-only voucher does not
    // dim it.
    column->addWidget(m_frame.errorLine());
    column->addStretch(1);

    OpsFormShell *shell = m_frame.setContent(m_content, {m_history, m_identity});
    shell->setObjectName(m_prefix + QStringLiteral("Shell"));
}

void RmVoucherPage::render()
{
    RemittVoucherController *c = m_rm;
    if (!c)
        return;
    // Only the first loading is waited for. If the controller loads again later, m_content is set
    // and the form stays up.
    if (!c->loading() && !m_content)
        build();
    if (m_content) {
        const AppLocalizations &t = AppLocalizations::of();
        QStringList texts;
        if (c->locked() == 1)
            texts << t.remLocked();
        texts << ownBanners();
        renderBanners(texts);
        // The identity line, the dates and the money block exist only if buildOwn() asked for
        // them, so each is tested before use.
        if (m_identityLine) {
            m_identityLine->setVisible(c->identityId().has_value());
            if (c->identityId())
                m_identityLine->setText(rmIdentityLine(t, *c->identityId()));
        }
        if (m_date)
            m_date->setValue(c->date());
        if (m_valueDate)
            m_valueDate->setValue(c->valueDate());
        if (m_voucher)
            m_voucher->setParams(rmSectionParams(c, m_againstBaseLabel));
        renderOwn();
        // A read-only voucher takes no input; its disabled fields stay readable.
        m_form->setEnabled(!c->readOnly());
    }
    // Outside the m_content test, so the frame follows the controller while it is still loading
    // too.
    m_frame.render(*c, rmFrameParams(c), c->canDelete());
}

void RmVoucherPage::renderBanners(const QStringList &texts)
{
    // Labels are rebuilt only when the texts differ, so a render with no change of status leaves
    // them alone. Going from one banner to two deletes the one label and makes both anew, in list
    // order.
    if (texts != m_shownBanners) {
        m_shownBanners = texts;
        for (QLabel *old : banners())
            delete old;
        for (const QString &text : texts) {
            // This has to be a QLabel set directly in the box, since banners() looks for nothing
            // else and would miss it at the next clearing.
            QWidget *banner = remStatusBanner(text);
            banner->setParent(m_bannerBox);
            m_bannerBox->layout()->addWidget(banner);
        }
    }
    m_bannerBox->setVisible(!texts.isEmpty());
}

QList<QLabel *> RmVoucherPage::banners() const
{
    if (!m_bannerBox)
        return {};
    return m_bannerBox->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
}

void RmVoucherPage::addVoucherSection(const QString &againstBaseLabel)
{
    // Kept so that render() can put the same label in each new set of params; the section itself
    // reads it only while it is being built.
    m_againstBaseLabel = againstBaseLabel;
    // Built with the handlers too: a select built now keeps the handlers it
    // was built with until its value changes.
    m_voucher = new RmVoucherSection(rmSectionParams(m_rm, againstBaseLabel));
    m_money->addWidget(m_voucher);
}

// The field is given no parent, so the caller has to put it in a layout. m_date remembers the
// latest one made, and that is the one render() keeps up to date.
SystemDateField *RmVoucherPage::newVoucherDate()
{
    const QPointer<RemittVoucherController> c = m_rm;
    m_date = new SystemDateField(AppLocalizations::of().homeDate(), m_rm->date(), [c](const QString &text) {
        if (c)
            c->setDate(text);
    });
    m_date->setObjectName(QStringLiteral("voucherDate"));
    return m_date;
}

void RmVoucherPage::addVoucherDates()
{
    const QPointer<RemittVoucherController> c = m_rm;
    SystemDateField *date = newVoucherDate();
    m_valueDate = new SystemDateField(AppLocalizations::of().remValueDate(), m_rm->valueDate(),
                                      [c](const QString &text) {
                                          if (c)
                                              c->setValueDate(text);
                                      });
    m_valueDate->setObjectName(QStringLiteral("valueDate"));
    m_details->addWidget(new OpsFieldPair(date, m_valueDate));
}

void RmVoucherPage::addIdentityLine()
{
    // Left without text here: render() goes on after build() and sets it, or hides the line when
    // there is no identity. It lands below whatever m_details already holds, so the order of calls
    // in buildOwn() is the order on screen.
    m_identityLine = new PlainLabel(m_form);
    m_identityLine->setObjectName(QStringLiteral("identityLine"));
    m_identityLine->setStyleSheet(QStringLiteral("font-weight: 600;"));
    m_details->addWidget(m_identityLine);
}
