/*
 * Shows a receive-remittance voucher and redraws it each time its controller emits changed(). A
 * loading body stands in until the controller has loaded; then build() creates the fixed widgets
 * once, and render() refills the parts that vary on that and later passes. Text fields are bound
 * to the controller's text controllers, while selects, dates, the switch and the action buttons
 * sit in slots that are given a key and a builder. User actions go back to the controller through
 * callbacks that first check that it still exists.
 */
#include "presentation/pages/remittances/receive_remittance/receive_remittance_page.h"

#include "core/error_hooks.h"
#include "core/navigation/controller_registry.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/remittances/common/rm_form_chrome.h"
#include "presentation/pages/remittances/common/rm_form_fields.h"
#include "presentation/pages/remittances/common/rm_form_slot.h"
#include "presentation/pages/remittances/common/rm_voucher_section.h"
#include "presentation/pages/remittances/receive_remittance/receive_remittance_controller.h"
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

ReceiveRemittanceFormPage::ReceiveRemittanceFormPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("receiveRemittanceFormPage"));
    ControllerRegistry &registry = ControllerRegistry::instance();
    // A controller already registered is used as it is, with the voucher it holds; a new one is
    // made and registered only when none is found.
    m_controller = registry.find<ReceiveRemittanceFormController>();
    if (!m_controller)
        m_controller = registry.put(new ReceiveRemittanceFormController());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The loading body is a placeholder that build() replaces with the scroll area.
    m_scaffold = new SystemPageScaffold(AppLocalizations::of().homeReceiveRemittance(), new SystemLoadingBody);
    layout->addWidget(m_scaffold);
    connect(m_controller, &ReceiveRemittanceFormController::changed, this, &ReceiveRemittanceFormPage::render);
    // The controller may have finished loading before this page was connected, in which case no
    // further signal would bring the form up.
    render();
}

ReceiveRemittanceFormController *ReceiveRemittanceFormPage::controller() const
{
    return m_controller.data();
}

void ReceiveRemittanceFormPage::build()
{
    const AppLocalizations &t = AppLocalizations::of();
    ReceiveRemittanceFormController *c = m_controller;
    const QString star = QStringLiteral(" *");

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("receiveRemittanceScroll"));
    // Lets the content follow the width of the view rather than keep its own size.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Setting m_content also marks the page as built: render() tests it to decide whether build()
    // must run.
    m_content = new QWidget;
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(16, 12, 16, 24);
    column->setSpacing(10);

    // Only the number field is needed to create the chrome. Its callbacks, flags and banners
    // follow from render(), which runs on after build().
    RmFormChromeParams chrome;
    chrome.number = c->number();
    m_chrome = new RmFormChrome(chrome, m_content);
    column->addWidget(m_chrome);
    column->addWidget(new SystemSectionHeader(t.homeReceiveRemittance(), m_content));

    m_form = new QWidget(m_content);
    m_form->setObjectName(QStringLiteral("receiveRemittanceForm"));
    auto *form = new QVBoxLayout(m_form);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(10);
    // The slots are empty for now and get their widgets in render(), once there are values and
    // lists to show.
    m_agent = new RmFormSlot(m_form);
    m_agent->setObjectName(QStringLiteral("agentSlot"));
    auto *remitId = rmTextField(t.remRemitId() + star, c->remitId(), RmFieldKind::remitNumber);
    remitId->setObjectName(QStringLiteral("remitIdField"));
    form->addWidget(new OpsFieldPair(m_agent, remitId));
    form->addWidget(new OpsFieldPair(rmTextField(t.homeRemitter() + star, c->remitter()),
                                     rmTextField(t.homeBeneficiary(), c->beneficiary())));
    form->addWidget(rmTextField(t.remReference(), c->refrence()));
    m_date = new RmFormSlot(m_form);
    m_valueDate = new RmFormSlot(m_form);
    form->addWidget(new OpsFieldPair(m_date, m_valueDate));
    form->addWidget(new OpsFieldPair(rmTextField(t.remPhone(), c->phone()), rmTextField(t.remAddress(), c->address())));
    form->addWidget(new OpsFieldPair(rmTextField(t.remRemitterPhone(), c->remitterPhone()),
                                     rmTextField(t.remRemitterAddress(), c->remitterAddress())));
    m_city = new RmFormSlot(m_form);
    m_city->setObjectName(QStringLiteral("citySlot"));
    m_remitterCity = new RmFormSlot(m_form);
    m_remitterCity->setObjectName(QStringLiteral("remitterCitySlot"));
    form->addWidget(new OpsFieldPair(m_city, m_remitterCity));
    const QString remitterPostCode =
        t.remPostCode() + QStringLiteral(" (") + t.homeRemitter() + QLatin1Char(')');
    auto *postCode = rmTextField(t.remPostCode(), c->postCode());
    auto *remitterPost = rmTextField(remitterPostCode, c->remitterPostCode());
    // Post codes are read from left to right, also when the interface runs from right to left.
    for (SystemTextField *field : {postCode, remitterPost}) {
        if (field->lineEdit())
            field->lineEdit()->setLayoutDirection(Qt::LeftToRight);
    }
    form->addWidget(new OpsFieldPair(postCode, remitterPost));
    form->addWidget(new OpsFieldPair(rmTextField(t.remMoreInfo(), c->moreInfo()),
                                     rmTextField(t.remReasons(), c->reasons())));
    m_identity = new QLabel(m_form);
    m_identity->setObjectName(QStringLiteral("identityLine"));
    m_identity->setStyleSheet(QStringLiteral("font-weight: 600;"));
    form->addWidget(m_identity);

    // Just the bound fields and the label are set here; currencies, sign, total and callbacks come
    // with the setParams() call in render().
    RmVoucherSectionParams section;
    section.againstBaseRate = c->againstBaseRate();
    section.amount = c->amount();
    section.charge = c->charge();
    section.commission = c->commission();
    section.rate = c->rate();
    section.againstBaseLabel = t.remBaseBaseRate();
    m_voucher = new RmVoucherSection(section, m_form);
    form->addWidget(m_voucher);
    m_openNew = new RmFormSlot(m_form);
    form->addWidget(m_openNew);
    column->addWidget(m_form);

    m_error = new QLabel(m_content);
    m_error->setObjectName(QStringLiteral("formError"));
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::red)));
    column->addWidget(m_error);
    m_actions = new RmFormSlot(m_content);
    m_actions->setObjectName(QStringLiteral("actionsSlot"));
    column->addWidget(m_actions);
    // Takes up the spare height, so a short form stays at the top of the view.
    column->addStretch(1);
    scroll->setWidget(m_content);
    // The scroll area goes in when its content is complete, taking the place of the loading body.
    m_scaffold->setBody(scroll);
}

void ReceiveRemittanceFormPage::render()
{
    ReceiveRemittanceFormController *c = m_controller;
    // During loading nothing is touched: before the first build the loading body stays, and after
    // it the widgets keep their last state.
    if (!c || c->loading())
        return;
    // Taken before build() sets m_content, because the focus step at the end needs to know whether
    // this was the first pass.
    const bool first = !m_content;
    if (first)
        build();
    const AppLocalizations &t = AppLocalizations::of();
    const QString star = QStringLiteral(" *");
    QPointer<ReceiveRemittanceFormController> ctl(c);
    // Turns a controller coroutine into a plain callback. The controller is checked when the
    // callback runs, not when it is made, and the task is started without waiting for it.
    const auto later = [ctl](auto run) {
        return [ctl, run] {
            if (ctl)
                fireAndForget(run(ctl.data()));
        };
    };

    // The parameters are filled afresh on each pass, since ids, flags and banners are copies of
    // the state at this moment.
    RmFormChromeParams chrome;
    chrome.number = c->number();
    chrome.onLoad = later([](ReceiveRemittanceFormController *x) { return x->loadDoc(); });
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
    chrome.regType = ReceiveRemittanceFormController::kRegType;
    chrome.editable = c->editable();
    // The translations are fetched when the user acts, so the callback keeps no reference to this
    // pass's t.
    chrome.onHistory =
        later([](ReceiveRemittanceFormController *x) { return x->pickHistory(AppLocalizations::of()); });
    chrome.onIdentity =
        later([](ReceiveRemittanceFormController *x) { return x->pickIdentity(AppLocalizations::of()); });
    chrome.onAttachments =
        later([](ReceiveRemittanceFormController *x) { return x->openAttachments(AppLocalizations::of()); });
    chrome.onPrint = later([](ReceiveRemittanceFormController *x) { return x->printDoc(AppLocalizations::of()); });
    // The three tests are independent, so a voucher that is both sold and paid shows two banners.
    // An empty payGenSanad counts as 0 and shows none.
    if (c->locked() == 1)
        chrome.banners << t.remLocked();
    if (c->sold() == 1)
        chrome.banners << t.remSold();
    if (c->payGenSanad().value_or(0) != 0)
        chrome.banners << t.remPaidBanner();
    m_chrome->setParams(chrome);

    // The key is made from the chosen id and the list, the two things that decide what the select
    // shows. The builder captures this function's locals by reference and is valid only during
    // this pass, while the inner callback copies ctl and can outlive it.
    m_agent->show(rmSelectKey(c->agentAid(), c->agents()), [&] {
        return rmLookupSelect(t.remAgent() + star, c->agentAid(), c->agents(), [ctl](std::optional<qint64> id) {
            if (ctl)
                fireAndForget(ctl->onAgentChanged(id));
        });
    });
    // The date text is its own key, so another date, from a loaded voucher for instance, gives
    // another key.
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
    // Like the agent's, the key covers the list as well, so cities that arrive after the id still
    // change it.
    m_city->show(rmSelectKey(c->cityId(), c->cities()), [&] {
        return rmLookupSelect(
            t.remCity(), c->cityId(), c->cities(),
            [ctl](std::optional<qint64> id) {
                if (ctl)
                    ctl->setCityId(id);
            },
            true);
    });
    m_remitterCity->show(rmSelectKey(c->remitterCityId(), c->cities()), [&] {
        return rmLookupSelect(
            t.remRemitterCity(), c->remitterCityId(), c->cities(),
            [ctl](std::optional<qint64> id) {
                if (ctl)
                    ctl->setRemitterCityId(id);
            },
            true);
    });
    // Without an identity the label is hidden and its old text left alone, as it is set again
    // before the label is next shown with one.
    m_identity->setVisible(c->identityId().has_value());
    if (c->identityId())
        m_identity->setText(rmIdentityLine(t, *c->identityId()));

    // Values such as total, sign and the two currencies are copied in on each pass, so a
    // recomputed total shows up here after changed() is emitted.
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
    section.againstBaseLabel = t.remBaseBaseRate();
    m_voucher->setParams(section);
    // The key is 0 or 1, following the state of the switch.
    m_openNew->show(QString::number(int(c->openNewAfterSave())), [&] {
        return new SystemSwitchTile(t.bkOpenNewAfterSave(), c->openNewAfterSave(), [ctl](bool on) {
            if (ctl)
                ctl->setOpenNewAfterSave(on);
        });
    });

    // A read-only voucher is dimmed and takes no input.
    m_form->setEnabled(!c->readOnly());
    // The presence of an effect serves as the record of being dimmed, so the effect is made or
    // removed only when read-only changes, not on each pass.
    if (c->readOnly() != bool(m_form->graphicsEffect())) {
        if (c->readOnly()) {
            auto *dim = new QGraphicsOpacityEffect(m_form);
            dim->setOpacity(0.65);
            m_form->setGraphicsEffect(dim);
        } else {
            // Qt deletes the installed effect when another or none is set, so nothing is left to
            // free.
            m_form->setGraphicsEffect(nullptr);
        }
    }

    m_error->setVisible(!c->error().isEmpty());
    m_error->setText(c->error());
    // The buttons depend on two flags, which together form the key: an idle new voucher gives 0|0
    // and an edit being saved gives 1|1.
    m_actions->show(QStringLiteral("%1|%2").arg(int(c->saving())).arg(int(c->isEdit())), [&] {
        return rmFormActions(
            t, QStringLiteral("receiveRemittance"), c->saving(), c->isEdit(),
            later([](ReceiveRemittanceFormController *x) { return x->save(AppLocalizations::of()); }),
            later([](ReceiveRemittanceFormController *x) { return x->deleteRecord(AppLocalizations::of()); }));
    });
    // Done after the slots are filled, since widgets put into them on this pass have to take their
    // place in the tab order.
    rmChainTabOrder(m_content);
    // Focus is set on the first pass only; doing it on each change would pull the cursor out of
    // the field the user is typing in.
    if (first && m_chrome->numberField()->lineEdit())
        m_chrome->numberField()->lineEdit()->setFocus();
}
