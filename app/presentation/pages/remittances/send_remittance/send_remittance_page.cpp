/*
 * Shows the send-remittance form as a scaffold that starts with a loading body and is filled once
 * the controller has loaded. Each changed signal from the controller runs render, whose first pass
 * after loading calls build to create the fixed skeleton. After that, render hands new parameters
 * to the chrome and the voucher section, and gives the slots a key and a builder for the widget
 * they hold. User actions go back to the controller through guarded callbacks, and its next
 * changed signal brings the result to the screen.
 */
#include "presentation/pages/remittances/send_remittance/send_remittance_page.h"

#include "core/error_hooks.h"
#include "core/navigation/controller_registry.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/remittances/common/rm_form_chrome.h"
#include "presentation/pages/remittances/common/rm_form_fields.h"
#include "presentation/pages/remittances/common/rm_form_slot.h"
#include "presentation/pages/remittances/common/rm_voucher_section.h"
#include "presentation/pages/remittances/send_remittance/send_remittance_controller.h"
#include "presentation/shared/remittances/remittance_settlements_section.h"
#include "presentation/shared/remittances/remittance_settlements_sheet.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/ops_field_pair.h"
#include "presentation/widgets/system_date_field.h"
#include "presentation/widgets/system_loading_body.h"
#include "presentation/widgets/system_page_scaffold.h"
#include "presentation/widgets/system_section_header.h"
#include "presentation/widgets/system_switch_tile.h"
#include "presentation/widgets/system_text_field.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

SendRemittanceFormPage::SendRemittanceFormPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("sendRemittanceFormPage"));
    ControllerRegistry &registry = ControllerRegistry::instance();
    // A controller already in the registry is reused, so the page can open on a voucher that is in
    // progress; otherwise a new one is created and registered.
    m_controller = registry.find<SendRemittanceFormController>();
    if (!m_controller)
        m_controller = registry.put(new SendRemittanceFormController());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The loading body stays in place until build sets the real one.
    m_scaffold = new SystemPageScaffold(AppLocalizations::of().homeSendRemittance(), new SystemLoadingBody);
    layout->addWidget(m_scaffold);
    connect(m_controller, &SendRemittanceFormController::changed, this, &SendRemittanceFormPage::render);
    // A reused controller may have finished loading and have no signal left to send, so the
    // current state is drawn at once. If it is still loading, this call returns early and a later
    // changed signal does the work.
    render();
}

SendRemittanceFormController *SendRemittanceFormPage::controller() const
{
    return m_controller.data();
}

// Creates the parts that live as long as the page: layout, text fields and empty slots. It runs
// once, from render, which fills the slots straight afterwards in the same pass.
void SendRemittanceFormPage::build()
{
    const AppLocalizations &t = AppLocalizations::of();
    SendRemittanceFormController *c = m_controller;
    const QString star = QStringLiteral(" *");

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("sendRemittanceScroll"));
    // Lets the content follow the width of the viewport instead of keeping its own size.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_content = new QWidget;
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(16, 12, 16, 24);
    column->setSpacing(10);

    // Only the number's text controller is needed to construct the chrome; render supplies the
    // callbacks, flags and banners.
    RmFormChromeParams chrome;
    chrome.number = c->number();
    m_chrome = new RmFormChrome(chrome, m_content);
    column->addWidget(m_chrome);
    column->addWidget(new SystemSectionHeader(t.homeSendRemittance(), m_content));

    // Holds the fields that are disabled and dimmed together for a read-only voucher. The chrome,
    // the error line and the action buttons are placed outside it, so they stay usable when it is
    // disabled.
    m_form = new QWidget(m_content);
    m_form->setObjectName(QStringLiteral("sendRemittanceForm"));
    auto *form = new QVBoxLayout(m_form);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(10);
    // Slots stand in for widgets that depend on controller state such as lists, selections and
    // dates. Creating them here fixes their position, whatever render puts in them later.
    m_agent = new RmFormSlot(m_form);
    m_agent->setObjectName(QStringLiteral("agentSlot"));
    m_customer = new RmFormSlot(m_form);
    m_customer->setObjectName(QStringLiteral("customerSlot"));
    form->addWidget(new OpsFieldPair(m_agent, m_customer));
    // Text fields are bound to the controller's text objects and created only here, so a render
    // pass does not replace a field while someone is typing in it.
    form->addWidget(new OpsFieldPair(rmTextField(t.homeRemitter(), c->remitter()),
                                     rmTextField(t.homeBeneficiary() + star, c->beneficiary())));
    form->addWidget(new OpsFieldPair(rmTextField(t.remBenefBankName(), c->beneficiaryBank()),
                                     rmTextField(t.remBenefBankAcNo(), c->beneficiaryBanknum(), RmFieldKind::text)));
    form->addWidget(new OpsFieldPair(rmTextField(t.remBenefBankAcHolder(), c->beneficiaryBankacc()),
                                     rmTextField(t.remPhone(), c->phone())));
    form->addWidget(rmTextField(t.remAddress(), c->address()));
    m_city = new RmFormSlot(m_form);
    m_city->setObjectName(QStringLiteral("citySlot"));
    form->addWidget(m_city);
    m_owner = new RmFormSlot(m_form);
    form->addWidget(m_owner);
    m_identity = new QLabel(m_form);
    m_identity->setObjectName(QStringLiteral("identityLine"));
    m_identity->setStyleSheet(QStringLiteral("font-weight: 600;"));
    form->addWidget(m_identity);
    m_date = new RmFormSlot(m_form);
    m_valueDate = new RmFormSlot(m_form);
    form->addWidget(new OpsFieldPair(m_date, m_valueDate));
    form->addWidget(new OpsFieldPair(rmTextField(t.remByOrder(), c->byOrder()),
                                     rmTextField(t.remReference(), c->refrence())));
    form->addWidget(rmTextField(t.remMoreDesc(), c->moreDesc()));
    form->addWidget(new OpsFieldPair(rmTextField(t.remFaxNo(), c->faxSecondId(), RmFieldKind::digits),
                                     rmTextField(t.remSecondId(), c->secondId(), RmFieldKind::digits)));
    form->addWidget(rmTextField(t.remReferenceId(), c->referenceId(), RmFieldKind::digits));

    // Only the text controllers are given at this stage. Currencies, sign, total and the callbacks
    // follow in render through setParams.
    RmVoucherSectionParams section;
    section.againstBaseRate = c->againstBaseRate();
    section.amount = c->amount();
    section.charge = c->charge();
    section.commission = c->commission();
    section.rate = c->rate();
    m_voucher = new RmVoucherSection(section, m_form);
    form->addWidget(m_voucher);
    m_settlement = new RmFormSlot(m_form);
    m_settlement->setObjectName(QStringLiteral("settlementSlot"));
    form->addWidget(m_settlement);
    m_openNew = new RmFormSlot(m_form);
    form->addWidget(m_openNew);
    column->addWidget(m_form);

    // Parented to the content and not to the form, so a message is not dimmed on a read-only
    // voucher.
    m_error = new QLabel(m_content);
    m_error->setObjectName(QStringLiteral("formError"));
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::red)));
    column->addWidget(m_error);
    m_actions = new RmFormSlot(m_content);
    m_actions->setObjectName(QStringLiteral("actionsSlot"));
    column->addWidget(m_actions);
    // Takes up spare height, keeping the form at the top of a tall window.
    column->addStretch(1);
    scroll->setWidget(m_content);
    m_scaffold->setBody(scroll);
}

// Brings the whole page in line with the controller. It can run any number of times, so whatever
// it does must be repeatable; work meant for the first pass only hangs on the first flag.
void SendRemittanceFormPage::render()
{
    SendRemittanceFormController *c = m_controller;
    // Nothing is built while the controller loads, which leaves the loading body visible and keeps
    // build from reading unfinished lists.
    if (!c || c->loading())
        return;
    // A null content widget means build has not run yet. The lines further down use the widgets it
    // creates, so it has to come first.
    const bool first = !m_content;
    if (first)
        build();
    const AppLocalizations &t = AppLocalizations::of();
    const QString star = QStringLiteral(" *");
    QPointer<SendRemittanceFormController> ctl(c);
    // Wraps a controller call that returns a task into a plain callback. The callback checks that
    // the controller still exists, starts the task and does not wait for it. Actions without a
    // task, such as newDoc, use a simple guarded lambda instead.
    const auto later = [ctl](auto run) {
        return [ctl, run] {
            if (ctl)
                fireAndForget(run(ctl.data()));
        };
    };

    // The parameters are put together from scratch on each pass, so banners from an earlier state
    // do not pile up.
    RmFormChromeParams chrome;
    chrome.number = c->number();
    chrome.onLoad = later([](SendRemittanceFormController *x) { return x->loadDoc(); });
    chrome.onNew = [ctl] {
        if (ctl)
            ctl->newDoc();
    };
    chrome.loading = c->loadingDoc();
    chrome.voucherId = c->voucherId();
    chrome.readOnly = c->readOnly();
    chrome.onEdit = [ctl] {
        if (ctl)
            ctl->unlock();
    };
    chrome.regType = SendRemittanceFormController::kRegType;
    chrome.editable = c->editable();
    chrome.onHistory = later([](SendRemittanceFormController *x) { return x->pickHistory(AppLocalizations::of()); });
    chrome.onIdentity = later([](SendRemittanceFormController *x) { return x->pickIdentity(AppLocalizations::of()); });
    chrome.onAttachments =
        later([](SendRemittanceFormController *x) { return x->openAttachments(AppLocalizations::of()); });
    chrome.onPrint = later([](SendRemittanceFormController *x) { return x->printDoc(AppLocalizations::of()); });
    // Both banners can appear together, with the locked one first.
    if (c->locked() == 1)
        chrome.banners << t.remLocked();
    if (c->buyed() == 1)
        chrome.banners << t.remBuyed();
    m_chrome->setParams(chrome);

    // The key combines the selected id with the list, the two things the builder takes from the
    // controller. State that a builder starts to use belongs in its key as well. The outer lambda
    // captures locals by reference and is only valid during this call, while the inner callback
    // copies ctl because it outlives the call.
    m_agent->show(rmSelectKey(c->agentAid(), c->agents()), [&] {
        return rmLookupSelect(t.remAgent() + star, c->agentAid(), c->agents(), [ctl](std::optional<qint64> id) {
            if (ctl)
                ctl->onAgentChanged(id);
        });
    });
    m_customer->show(rmSelectKey(c->debitAid(), c->customers()), [&] {
        return rmLookupSelect(t.homeCustomer() + star, c->debitAid(), c->customers(),
                              [ctl](std::optional<qint64> id) {
                                  if (ctl)
                                      ctl->onCustomerChanged(id);
                              });
    });
    // As the controller's city is never empty, a cleared selection is dropped and not forwarded.
    m_city->show(rmSelectKey(c->cityId(), c->cities()), [&] {
        return rmLookupSelect(t.remCity(), c->cityId(), c->cities(), [ctl](std::optional<qint64> id) {
            if (ctl && id)
                ctl->setCityId(*id);
        });
    });
    // The flag itself is the key, as it is the only controller value the switch displays.
    m_owner->show(QString::number(c->isOwner()), [&] {
        return new SystemSwitchTile(t.remIsOwner(), c->isOwner() == 1, [ctl](bool on) {
            if (ctl)
                ctl->setIsOwner(on);
        });
    });
    // The line is hidden when no identity is attached. Its text is set only when there is one,
    // because an empty optional must not be dereferenced.
    m_identity->setVisible(c->identityId().has_value());
    if (c->identityId())
        m_identity->setText(rmIdentityLine(t, *c->identityId()));
    // The date string serves as both key and displayed value, so a date changed by loading another
    // voucher gives the slot a new key.
    m_date->show(c->date(), [&] {
        return new SystemDateField(t.homeDate(), c->date(), [ctl](const QString &date) {
            if (ctl)
                ctl->setDate(date);
        });
    });
    m_valueDate->show(c->valueDate(), [&] {
        return new SystemDateField(t.remValueDate(), c->valueDate(), [ctl](const QString &date) {
            if (ctl)
                ctl->setValueDate(date);
        });
    });

    // Carries the same text controllers as in build, since setParams takes a complete set,
    // together with the values and callbacks that build left out.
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
    m_voucher->setParams(section);

    // Joins the state the settlements section is constructed from: currency with its list, the
    // customer list, the target and the read-only flag. The customer part has no selected id
    // because the section receives only the list. The target is written with 17 significant digits
    // so that different doubles give different keys; with 6 digits, 1234567.25 and 1234567.75
    // would both read 1.23457e+06. A target of 1250.5 on a read-only voucher ends the key with
    // "|1250.5|1".
    const QString settlementKey = QStringLiteral("%1|%2|%3|%4")
                                      .arg(rmSelectKey(c->cry(), c->currencies()), rmSelectKey({}, c->customers()))
                                      .arg(c->target(), 0, 'g', 17)
                                      .arg(int(c->readOnly()));
    m_settlement->show(settlementKey, [&] {
        return new RemittSettlementsSection(c->settlement(), c->currencies(), false, c->target(), c->cry(),
                                            c->customers(), !c->readOnly());
    });
    m_openNew->show(QString::number(int(c->openNewAfterSave())), [&] {
        return new SystemSwitchTile(t.bkOpenNewAfterSave(), c->openNewAfterSave(), [ctl](bool on) {
            if (ctl)
                ctl->setOpenNewAfterSave(on);
        });
    });

    // A read-only voucher is dimmed and takes no input.
    m_form->setEnabled(!c->readOnly());
    // True only when the read-only state and the presence of the effect disagree, so the effect is
    // added or removed on a change and left alone on other passes.
    if (c->readOnly() != bool(m_form->graphicsEffect())) {
        if (c->readOnly()) {
            auto *dim = new QGraphicsOpacityEffect(m_form);
            dim->setOpacity(0.65);
            m_form->setGraphicsEffect(dim);
        } else {
            // Qt deletes the installed effect when another, or null, is set, so there is nothing
            // to free here.
            m_form->setGraphicsEffect(nullptr);
        }
    }

    // An empty message hides the label, so it takes no room in the column.
    m_error->setVisible(!c->error().isEmpty());
    m_error->setText(c->error());
    // The buttons depend on two flags: saving a new voucher gives the key "1|0", and an idle saved
    // one gives "0|1".
    m_actions->show(QStringLiteral("%1|%2").arg(int(c->saving())).arg(int(c->isEdit())), [&] {
        return rmFormActions(
            t, QStringLiteral("sendRemittance"), c->saving(), c->isEdit(),
            later([](SendRemittanceFormController *x) { return x->save(AppLocalizations::of()); }),
            later([](SendRemittanceFormController *x) { return x->deleteRecord(AppLocalizations::of()); }));
    });
    // Slots may hold newly created widgets after this pass, so the tab order is chained again once
    // they are all in place.
    rmChainTabOrder(m_content);
    // Focus goes to the number field on the first pass only; doing it on later ones would pull the
    // cursor away from the field in use.
    if (first && m_chrome->numberField()->lineEdit())
        m_chrome->numberField()->lineEdit()->setFocus();
}
