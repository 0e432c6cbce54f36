/*
 * Builds the exchange company form once and then redraws it from the controller. A stack holds the
 * loading, error and editor bodies, and render() picks one each time the controller emits
 * changed(). Edits travel the other way: each select, dropdown and switch calls a setter on the
 * controller, while the text fields share the controller's text controllers directly. The whole
 * editor is built before the first render(), which relies on its widgets being there.
 */
#include "presentation/pages/accounts/exchange_editor/exchange_editor_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/accounts/common/account_editor_actions.h"
#include "presentation/pages/accounts/common/account_header_card.h"
#include "presentation/shared/customers/customer_opening_balance_rail.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/record/form_lookups.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/fields/amount_validator.h"
#include "presentation/widgets/fields/ops_field_pair.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/page/ops_form_columns.h"
#include "presentation/widgets/page/ops_form_section.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/page/system_error_body.h"
#include "presentation/widgets/page/system_loading_body.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/plain_label.h"

#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
using ExchangeField = ExchangeEditorController::Field;

// Indexes into m_stack, so the order must match the order of the addWidget() calls in the
// constructor.
enum ExchangeBody { exchangeLoading, exchangeError, exchangeEditor };

// A choice of 0 or 1 with its two labels.
SystemDropdown *exchangeTwoWayDropdown(const QString &label, qint64 value, QString none, QString one,
                               std::function<void(qint64)> chosen)
{
    // Only 0 and 1 can be picked, but the label function takes any value: 0 reads as the first
    // text, and 1 or anything else as the second.
    return new SystemDropdown(label, value, {qint64(0), qint64(1)}, [chosen](const QVariant &picked) {
        chosen(picked.toLongLong());
    }, [none, one](const QVariant &shown) { return shown.toLongLong() == 0 ? none : one; });
}
} // namespace

ExchangeEditorPage::ExchangeEditorPage(ExchangeEditorController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("exchangeEditorPage"));
    // The callbacks hold a QPointer because the page does not own the controller; if it is
    // destroyed first, they do nothing instead of using a dead object.
    const QPointer<ExchangeEditorController> c = controller;
    m_stack = new QStackedWidget;
    m_stack->addWidget(new SystemLoadingBody);
    m_errorBody = new SystemErrorBody(QString(), [c] {
        if (c)
            fireAndForget(c->load());
    });
    m_stack->addWidget(m_errorBody);
    // Built now, while still hidden behind the loading body, so that render() can fill every
    // editor widget without checking whether it exists.
    m_stack->addWidget(buildEditor());

    auto *scaffold = new SystemPageScaffold(AppLocalizations::of().homeCreateExchange(), m_stack, {}, {}, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scaffold);
    connect(controller, &PageController::changed, this, &ExchangeEditorPage::render);
    // The signal reports later changes only, so the state the controller already has must be drawn
    // once by hand.
    render();
}

// Creates the widgets and wires their callbacks, leaving the current values to render(). It needs
// m_controller to be alive, as the text controllers and the permission key are read from it here.
QWidget *ExchangeEditorPage::buildEditor()
{
    const AppLocalizations &loc = AppLocalizations::of();
    ExchangeEditorController *controller = m_controller;
    const QPointer<ExchangeEditorController> c = controller;
    m_header = new AccountHeaderCard(QStringLiteral("exchange"), controller->permissionKey(), QStringLiteral("check_circle"), [c] {
        if (c)
            fireAndForget(c->toggleActive());
    });
    // Sized before the first field() call, because that lambda assigns by index and the fields are
    // not made in the order of the enum.
    m_fields.resize(ExchangeEditorController::fieldCount);
    // Makes a field bound to the controller's text and records it under its enum value, so that
    // ExchangeEditorPage::field() can find it later.
    const auto field = [this, controller](const QString &label, ExchangeField which, SystemTextField::Options options = {}) {
        auto *made = new SystemTextField(label, controller->text(which), options);
        // Applies to the two fields with the number keyboard, the fax remittance count and the
        // expense. The line edit is the validator's parent and so deletes it.
        if (options.keyboardType == SystemTextFieldKeyboard::number)
            made->lineEdit()->setValidator(new AmountValidator(made->lineEdit()));
        m_fields[which] = made;
        return made;
    };
    // The star is added to each label made here, so the country, the city and the base currency
    // are all marked.
    const auto lookup = [](const QString &label, std::function<void(std::optional<qint64>)> chosen) {
        return new LookupSelect(label + QStringLiteral(" *"), std::move(chosen), SystemSearchSelectOptions{true, true});
    };
    // Codes and numbers read left to right, in the language's digits.
    const SystemTextField::Options code = SystemTextField::Options::code();
    SystemTextField::Options required;
    required.required = true;
    SystemTextField::Options phone = code;
    phone.keyboardType = SystemTextFieldKeyboard::phone;
    SystemTextField::Options email;
    email.textDirection = Qt::LeftToRight;
    email.keyboardType = SystemTextFieldKeyboard::email;
    SystemTextField::Options lines;
    lines.maxLines = 2;
    // Copied from code and then changed, which keeps the reading direction and digits of the
    // codes. The expense below is set up the same way but is not required.
    SystemTextField::Options count = code;
    count.keyboardType = SystemTextFieldKeyboard::number;
    count.required = true;
    SystemTextField::Options decimal = code;
    decimal.keyboardType = SystemTextFieldKeyboard::number;

    // The choice goes to the controller only; the select gets its list and selected id back from
    // render().
    m_country = lookup(loc.dcCountry(), [c](std::optional<qint64> id) {
        if (c)
            c->setCountryId(id);
    });
    m_city = lookup(loc.dcCity(), [c](std::optional<qint64> id) {
        if (c)
            c->setCityId(id);
    });
    auto *details = new OpsFormSection(
        loc.exDetails(), {field(loc.exName(), ExchangeField::name, required), field(loc.exManager(), ExchangeField::manager),
                          new OpsFieldPair(field(loc.remTel(), ExchangeField::mobile, phone), field(loc.dcPhone(), ExchangeField::tel, phone)),
                          new OpsFieldPair(field(loc.aboutEmail(), ExchangeField::email, email),
                                           field(loc.dcZipCode(), ExchangeField::postCode, code)),
                          new OpsFieldPair(m_country, m_city), field(loc.ccIdentityAddress(), ExchangeField::address, lines)});

    // The 0 here and the 1 for the sum mode are only starting values, equal to the controller's
    // defaults; render() replaces them with the controller's own.
    m_remittMode = exchangeTwoWayDropdown(loc.exRemittMode(), 0, loc.exRemittModeNone(), loc.exRemittModeHas(), [c](qint64 value) {
        if (c)
            c->setRemittMode(value);
    });
    m_sumMode = exchangeTwoWayDropdown(loc.exSumMode(), 1, loc.exSumModeCredit(), loc.exSumModeBuyList(), [c](qint64 value) {
        if (c)
            c->setSumMode(value);
    });
    m_baseCurrency = lookup(loc.exBaseCurrency(), [c](std::optional<qint64> id) {
        if (c)
            c->setBaseCurrencyId(id);
    });
    m_activeSms = new SystemSwitchTile(loc.dcActiveSms(), false, [c](bool on) {
        if (c)
            c->setActiveSms(on);
    });
    auto *remittance = new OpsFormSection(
        loc.exRemittanceSettings(),
        {new OpsFieldPair(field(loc.exFaxRemittCount(), ExchangeField::faxRemittCount, count), m_remittMode),
         field(loc.exExpense(), ExchangeField::expence, decimal), m_sumMode, m_baseCurrency,
         field(loc.exChatId(), ExchangeField::chatId, code), m_activeSms});

    m_rail = new CustomerOpeningBalanceRailSlot(QStringLiteral("ex-ob-"), loc.exSaveFirstForBalance());

    m_error = new PlainLabel;
    m_error->setObjectName(QStringLiteral("exchangeErrorLine"));
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::red)));

    // Groups the header, the columns and the rail without the error line or the actions, so that
    // tab order and first focus can be limited to this widget.
    m_formContent = new QWidget;
    auto *content = new QVBoxLayout(m_formContent);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(12);
    content->addWidget(m_header);
    content->addWidget(new OpsFormColumns({details, remittance}));
    content->addWidget(m_rail);

    // The actions, at the top of the form.
    m_actions = new AccountEditorActions(controller, QStringLiteral("exchange"), {}, true);
    auto *shell = new OpsFormShell({m_error, m_formContent}, m_actions);
    controller->lookups()->showIn(shell->errorBanner());
    m_editor = shell;
    // Comes after the sections have been added, since the order is taken from the finished layout.
    keepTabOrderFromLayout(m_formContent);
    return m_editor;
}

// Runs on every changed(), so it must cope with being called many times in any state. Loading is
// tested before failure, and both return early, leaving the editor's widgets as they were until
// the record can be shown.
void ExchangeEditorPage::render()
{
    ExchangeEditorController *c = m_controller;
    if (!c)
        return;
    if (c->loading()) {
        m_stack->setCurrentIndex(exchangeLoading);
        return;
    }
    if (c->loadFailed()) {
        m_errorBody->messageLabel()->setText(c->error());
        m_stack->setCurrentIndex(exchangeError);
        return;
    }
    // Read before the index is switched, as afterwards the answer would always be false. It is
    // true when the editor replaces the loading or the error body.
    const bool opening = m_stack->currentIndex() != exchangeEditor;
    m_stack->setCurrentIndex(exchangeEditor);

    m_header->setValues(c->isNew(), c->headerName(), c->isActive(), c->cardTitle(), c->createdAt(), c->createdBy());

    // List and selected id are handed over together, so a select is not left with an id from one
    // state and choices from another.
    m_country->setLookup(c->countries(), c->countryId());
    m_city->setLookup(c->cities(), c->cityId());
    m_baseCurrency->setLookup(c->currencies(), c->baseCurrencyId());
    m_remittMode->setValue(c->remittMode());
    m_sumMode->setValue(c->sumMode());
    m_activeSms->setValue(c->activeSms());

    m_rail->showAccount(c->accountAid(), c->hasSavedAccount());

    // Reached only when loading did not fail, so this line carries errors met while the editor is
    // open; a failed load has its text in the error body instead.
    m_error->setVisible(!c->error().isEmpty());
    m_error->setText(c->error());
    m_actions->render();
    // Focus moves once in the page's life. After a later reload the editor opens again, but
    // m_focused keeps the cursor where the user has put it.
    if (opening && !m_focused) {
        m_focused = true;
        focusFirstIn(m_formContent);
    }
}
