/*
 * Assembles a remittance voucher form from free functions, for a caller that keeps the widgets
 * itself. rmBuildVoucherFrame() comes first and makes the empty blocks, the rmAdd functions fill
 * them, and rmFinishVoucherFrame() lays the blocks out and wraps everything in a shell. After that
 * the rmShow functions copy the controller's current state into the widgets, and the two params
 * functions gather it for the chrome and the money block. RmVoucherFrame carries the layouts from
 * one step to the next, and handlers reach the controller through a QPointer, so a late click does
 * nothing.
 */
#include "presentation/pages/remittances/common/rm_voucher_page_parts.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/remittances/common/rm_form_fields.h"
#include "presentation/pages/remittances/common/rm_voucher_controller.h"
#include "presentation/shared/voucher/voucher_save_bar.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/fields/ops_field_pair.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/page/ops_form_columns.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/page/system_section_header.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/plain_label.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
// A handler that runs the controller's task while the controller lives.
template<typename Run>
std::function<void()> rmVoucherLater(RemittVoucherController *c, Run run)
{
    // The pointer is tested when the handler runs, not when it is made. For Save, a click calls
    // x->save() and hands the result to fireAndForget(); once the controller is deleted, run is
    // not called at all.
    QPointer<RemittVoucherController> ctl(c);
    return [ctl, run] {
        if (ctl)
            fireAndForget(run(ctl.data()));
    };
}
} // namespace

RmVoucherFrame rmBuildVoucherFrame(const QString &namePrefix, const QString &title, TextController *number)
{
    RmVoucherFrame frame;
    frame.namePrefix = namePrefix;
    // Neither the content nor the chrome is given a parent here; rmFinishVoucherFrame() passes
    // both to the shell, so a frame that is built has to be finished too.
    frame.content = new QWidget;
    frame.content->setObjectName(namePrefix + QStringLiteral("Content"));
    frame.column = new QVBoxLayout(frame.content);
    frame.column->setContentsMargins(0, 0, 0, 0);
    frame.column->setSpacing(10);

    // The chrome stands in the form's toolbar (rmFinishVoucherFrame), its banners above the title.
    RmFormChromeParams chrome;
    // Only the number field is set, as no controller is at hand here; rmVoucherChromeParams()
    // makes the full set.
    chrome.number = number;
    frame.chrome = new RmFormChrome(chrome);
    frame.column->addWidget(frame.chrome->takeBannerArea());
    frame.column->addWidget(new SystemSectionHeader(title, frame.content));

    frame.form = new QWidget(frame.content);
    frame.form->setObjectName(namePrefix + QStringLiteral("Form"));
    // Makes a named box inside frame.form and returns its layout, so frame.form has to exist
    // before the first call. The box itself is found again through parentWidget().
    const auto block = [&frame](const QString &name) {
        auto *box = new QWidget(frame.form);
        box->setObjectName(frame.namePrefix + name);
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(10);
        return column;
    };
    frame.formColumn = block(QStringLiteral("Details"));
    frame.moneyColumn = block(QStringLiteral("Money"));
    frame.afterColumn = block(QStringLiteral("More"));
    // The form is not in the column yet. rmFinishVoucherFrame() adds it below the title, once the
    // blocks have been filled.
    return frame;
}

RmVoucherSection *rmAddVoucherSection(const RmVoucherFrame &frame, RemittVoucherController *c,
                                      const QString &againstBaseLabel)
{
    // Built with the handlers too: a select built now keeps the handlers it
    // was built with until its value changes.
    auto *voucher = new RmVoucherSection(rmVoucherSectionParams(c, againstBaseLabel));
    frame.moneyColumn->addWidget(voucher);
    // The caller keeps this pointer to pass new params to the section when the controller changes.
    return voucher;
}

SystemSwitchTile *rmOpenNewSwitch(RemittVoucherController *c)
{
    QPointer<RemittVoucherController> ctl(c);
    // The value given here is only the starting one; rmShowVoucherFooter() sets it again from the
    // controller.
    auto *openNew = new SystemSwitchTile(AppLocalizations::of().bkOpenNewAfterSave(), c->openNewAfterSave(),
                                         [ctl](bool on) {
                                             if (ctl)
                                                 ctl->setOpenNewAfterSave(on);
                                         });
    openNew->setObjectName(QStringLiteral("openNewSwitch"));
    return openNew;
}

// Both date and valueDate are written through without a test, so neither may be null. The caller
// keeps the two fields for rmShowVoucherDates().
void rmAddVoucherDates(const RmVoucherFrame &frame, RemittVoucherController *c, SystemDateField **date,
                       SystemDateField **valueDate)
{
    const AppLocalizations &t = AppLocalizations::of();
    QPointer<RemittVoucherController> ctl(c);
    *date = new SystemDateField(t.homeDate(), c->date(), [ctl](const QString &text) {
        if (ctl)
            ctl->setDate(text);
    });
    (*date)->setObjectName(QStringLiteral("voucherDate"));
    *valueDate = new SystemDateField(t.remValueDate(), c->valueDate(), [ctl](const QString &text) {
        if (ctl)
            ctl->setValueDate(text);
    });
    (*valueDate)->setObjectName(QStringLiteral("valueDate"));
    frame.formColumn->addWidget(new OpsFieldPair(*date, *valueDate));
}

// The line has no text until rmShowIdentityLine() is called. It goes below what formColumn already
// holds, so the order of the rmAdd calls is the order on screen.
QLabel *rmAddIdentityLine(const RmVoucherFrame &frame)
{
    auto *line = new PlainLabel(frame.form);
    line->setObjectName(QStringLiteral("identityLine"));
    line->setStyleSheet(QStringLiteral("font-weight: 600;"));
    frame.formColumn->addWidget(line);
    return line;
}

// Call it once, after the blocks are filled. It writes the error line and the save bar through
// error and actions, which must not be null, and the caller needs both for rmShowVoucherFooter().
OpsFormShell *rmFinishVoucherFrame(const RmVoucherFrame &frame, RemittVoucherController *c, SystemSwitchTile *openNew,
                                   QLabel **error, VoucherSaveBar **actions)
{
    // The blocks in their order; the money block heads the second column.
    QList<QWidget *> blocks{frame.formColumn->parentWidget(), frame.moneyColumn->parentWidget()};
    // The count is taken only here: with one widget in afterColumn there are three blocks, with
    // none there are two and the empty box is hidden. A widget added to afterColumn later would
    // stay out of sight in that hidden box.
    if (frame.afterColumn->count() > 0)
        blocks << frame.afterColumn->parentWidget();
    else
        frame.afterColumn->parentWidget()->hide();
    auto *form = new QVBoxLayout(frame.form);
    form->setContentsMargins(0, 0, 0, 0);
    form->addWidget(new OpsFormColumns(blocks));
    // The form goes in before the error line, which is its sibling and not its child, so disabling
    // the form leaves the error readable.
    frame.column->addWidget(frame.form);
    *error = new PlainLabel(frame.content);
    (*error)->setObjectName(QStringLiteral("formError"));
    (*error)->setWordWrap(true);
    (*error)->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::red)));
    frame.column->addWidget(*error);
    *actions = rmFormActions(
        AppLocalizations::of(), c->kind().resource, c->saving(), c->isEdit(),
        rmVoucherLater(c, [](RemittVoucherController *x) { return x->save(); }),
        rmVoucherLater(c, [](RemittVoucherController *x) { return x->deleteRecord(); }));
    // The frame's toolbar as in every voucher form: the chrome, then the switch beside Save.
    auto *shell = new OpsFormShell(frame.chrome, {frame.content}, OpsFormShell::actionRow({openNew, *actions}));
    shell->setObjectName(frame.namePrefix + QStringLiteral("Shell"));
    // The lookups get the shell's own banner; the error line made above shows the controller's
    // errorText() instead.
    c->lookups()->showIn(shell->errorBanner());
    return shell;
}

// A snapshot: the flags and the id are read at the call, so a fresh set is needed after the
// controller changes. The handlers stay good for as long as the controller lives.
RmFormChromeParams rmVoucherChromeParams(RemittVoucherController *c)
{
    QPointer<RemittVoucherController> ctl(c);
    RmFormChromeParams chrome;
    chrome.number = c->numberController();
    chrome.onLoad = rmVoucherLater(c, [](RemittVoucherController *x) { return x->loadVoucher(); });
    // A plain call with no task to run on, so it has its own guard in place of rmVoucherLater();
    // onEdit below does the same.
    chrome.onNew = [ctl] {
        if (ctl)
            ctl->newVoucher();
    };
    chrome.loading = c->loadingVoucher();
    chrome.busy = c->busy();
    chrome.shown = c->shownVoucher();
    chrome.voucherId = c->id();
    chrome.readOnly = c->readOnly();
    chrome.onEdit = [ctl] {
        if (ctl)
            ctl->unlockEdit();
    };
    chrome.regType = c->kind().regType;
    chrome.editable = c->canUnlock();
    chrome.onHistory =
        rmVoucherLater(c, [](RemittVoucherController *x) { return x->pickHistory(AppLocalizations::of()); });
    chrome.onIdentity =
        rmVoucherLater(c, [](RemittVoucherController *x) { return x->pickIdentity(AppLocalizations::of()); });
    chrome.onAttachments =
        rmVoucherLater(c, [](RemittVoucherController *x) { return x->openAttachments(AppLocalizations::of()); });
    chrome.onPrint =
        rmVoucherLater(c, [](RemittVoucherController *x) { return x->printDoc(AppLocalizations::of()); });
    // Only the value 1 brings the banner. It goes in first, so banners the caller appends come
    // after it.
    if (c->locked() == 1)
        chrome.banners << AppLocalizations::of().remLocked();
    return chrome;
}

// The values are read at the call and c must not be null; the handlers look at the guarded pointer
// each time they run. The label matters only for the first set, as the section reads it while it
// is being built.
RmVoucherSectionParams rmVoucherSectionParams(RemittVoucherController *c, const QString &againstBaseLabel)
{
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

// Without an identity the line is hidden and keeps its old text, which is replaced before it can
// be seen again with a new one.
void rmShowIdentityLine(QLabel *line, RemittVoucherController *c, const AppLocalizations &t)
{
    line->setVisible(c->identityId().has_value());
    if (c->identityId())
        line->setText(rmIdentityLine(t, *c->identityId()));
}

void rmShowVoucherDates(SystemDateField *date, SystemDateField *valueDate, RemittVoucherController *c)
{
    date->setValue(c->date());
    valueDate->setValue(c->valueDate());
}

// Refreshes what rmFinishVoucherFrame() and rmOpenNewSwitch() set up with starting values. The
// switch and the actions sit in the toolbar, outside form, so disabling form does not reach them.
void rmShowVoucherFooter(QWidget *form, SystemSwitchTile *openNew, QLabel *error, VoucherSaveBar *actions,
                         RemittVoucherController *c)
{
    openNew->setValue(c->openNewAfterSave());

    // A read-only voucher takes no input; its disabled fields stay readable.
    form->setEnabled(!c->readOnly());

    // An empty errorText() hides the line, so it takes no room in the column while there is
    // nothing to report.
    error->setVisible(!c->errorText().isEmpty());
    error->setText(c->errorText());
    actions->setState(*c, true);
}
