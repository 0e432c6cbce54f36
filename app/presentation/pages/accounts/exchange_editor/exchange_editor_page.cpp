#include "presentation/pages/accounts/exchange_editor/exchange_editor_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/customers/customer_opening_balance_rail.h"
#include "presentation/shared/debtors/lookup_select.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/ops_field_pair.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/overlays/activity_indicator.h"
#include "presentation/widgets/page/ops_form_columns.h"
#include "presentation/widgets/page/ops_form_section.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/page/system_error_body.h"
#include "presentation/widgets/page/system_loading_body.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/plain_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
const QString kExchangeResource = QStringLiteral("createExchange");
using ExchangeField = ExchangeEditorController::Field;

enum ExchangeBody { exchangeLoading, exchangeError, exchangeEditor };

// A choice of 0 or 1 with its two labels.
SystemDropdown *exchangeTwoWayDropdown(const QString &label, qint64 value, QString none, QString one,
                               std::function<void(qint64)> chosen)
{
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
    const QPointer<ExchangeEditorController> c = controller;
    m_stack = new QStackedWidget;
    m_stack->addWidget(new SystemLoadingBody);
    m_errorBody = new SystemErrorBody(QString(), [c] {
        if (c)
            fireAndForget(c->load());
    });
    m_stack->addWidget(m_errorBody);
    m_stack->addWidget(buildEditor());

    auto *scaffold = new SystemPageScaffold(AppLocalizations::of().homeCreateExchange(), m_stack, {}, {}, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scaffold);
    connect(controller, &PageController::changed, this, &ExchangeEditorPage::render);
    render();
}

QWidget *ExchangeEditorPage::buildHeader()
{
    const QPointer<ExchangeEditorController> c = m_controller;
    auto *header = new QFrame;
    header->setObjectName(QStringLiteral("exchangeHeaderCard"));
    header->setStyleSheet(QStringLiteral("#exchangeHeaderCard { background: white; border: 1px solid %1; border-radius: 12px; }")
                              .arg(AppColors::css(AppColors::outlineVariant)));
    auto *column = new QVBoxLayout(header);
    auto *nameRow = new QHBoxLayout;
    m_name = new PlainLabel(header);
    m_name->setObjectName(QStringLiteral("exchangeName"));
    m_name->setStyleSheet(QStringLiteral("font-weight: 800; font-size: 16px;"));
    m_status = new PlainLabel(header);
    m_status->setObjectName(QStringLiteral("exchangeStatusChip"));
    nameRow->addWidget(m_name);
    nameRow->addWidget(m_status);
    nameRow->addStretch(1);
    column->addLayout(nameRow);
    m_accountLine = new PlainLabel(header);
    m_accountLine->setObjectName(QStringLiteral("exchangeAccountLine"));
    m_openingDate = new PlainLabel(header);
    m_createdBy = new PlainLabel(header);
    column->addWidget(m_accountLine);
    column->addWidget(m_openingDate);
    column->addWidget(m_createdBy);
    m_activeButton = new QPushButton(header);
    m_activeButton->setObjectName(QStringLiteral("exchangeActiveToggle"));
    m_activeButton->setProperty("kitButton", QStringLiteral("text"));
    connect(m_activeButton, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->toggleActive());
    });
    m_activeGate = new PermissionGate(kExchangeResource, QStringLiteral("active"), m_activeButton);
    column->addWidget(m_activeGate, 0, Qt::AlignLeading);
    return header;
}

QWidget *ExchangeEditorPage::buildEditor()
{
    const AppLocalizations &loc = AppLocalizations::of();
    ExchangeEditorController *controller = m_controller;
    const QPointer<ExchangeEditorController> c = controller;
    m_fields.resize(ExchangeEditorController::fieldCount);
    const auto field = [this, controller](const QString &label, ExchangeField which, SystemTextField::Options options = {}) {
        auto *made = new SystemTextField(label, controller->text(which), options);
        m_fields[which] = made;
        return made;
    };
    const auto lookup = [](const QString &label, std::function<void(std::optional<qint64>)> chosen) {
        return new LookupSelect(label + QStringLiteral(" *"), std::move(chosen), SystemSearchSelectOptions{true, true});
    };
    SystemTextField::Options ltr;
    ltr.textDirection = Qt::LeftToRight;
    SystemTextField::Options required;
    required.required = true;
    SystemTextField::Options phone = ltr;
    phone.keyboardType = SystemTextFieldKeyboard::phone;
    SystemTextField::Options email = ltr;
    email.keyboardType = SystemTextFieldKeyboard::email;
    SystemTextField::Options lines;
    lines.maxLines = 2;
    SystemTextField::Options count = ltr;
    count.keyboardType = SystemTextFieldKeyboard::number;
    count.required = true;
    SystemTextField::Options decimal = ltr;
    decimal.keyboardType = SystemTextFieldKeyboard::number;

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
                                           field(loc.dcZipCode(), ExchangeField::postCode, ltr)),
                          new OpsFieldPair(m_country, m_city), field(loc.ccIdentityAddress(), ExchangeField::address, lines)});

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
         field(loc.exChatId(), ExchangeField::chatId, ltr), m_activeSms});

    m_rail = new CustomerOpeningBalanceRailSlot(QStringLiteral("ex-ob-"), loc.exSaveFirstForBalance());

    m_error = new PlainLabel;
    m_error->setObjectName(QStringLiteral("exchangeErrorLine"));
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::red)));

    m_formContent = new QWidget;
    auto *content = new QVBoxLayout(m_formContent);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(12);
    content->addWidget(buildHeader());
    content->addWidget(new OpsFormColumns({details, remittance}));
    content->addWidget(m_rail);

    // The actions, at the top of the form.
    m_save = new CustomButton(ButtonType::greenFill, loc.homeSave(), [c] {
        if (c)
            fireAndForget(c->save());
    });
    m_save->setObjectName(QStringLiteral("exchangeSave"));
    OpsFormShell::fitToToolbar(m_save);
    m_new = OpsFormShell::outlinedButton(loc.remNew(), QStringLiteral("add"), QStringLiteral("exchangeNew"),
                                         AppColors::primaryBlue);
    connect(m_new, &QPushButton::clicked, this, [c] {
        if (c)
            c->resetNew();
    });
    m_delete = OpsFormShell::outlinedButton(loc.sysDelete(), QStringLiteral("delete"), QStringLiteral("exchangeDelete"),
                                            AppColors::red);
    connect(m_delete, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->deleteExchange());
    });
    m_deleteSpinner = new ActivityIndicator(10);
    m_balance = OpsFormShell::outlinedButton(loc.dcAccountBalance(), QStringLiteral("account_balance_wallet"),
                                             QStringLiteral("exchangeBalance"), AppColors::primaryBlue);
    connect(m_balance, &QPushButton::clicked, this, [c] {
        if (c)
            c->openBalance();
    });
    m_statement = OpsFormShell::outlinedButton(loc.statement(), QStringLiteral("receipt_long"),
                                               QStringLiteral("exchangeStatement"), AppColors::primaryBlue);
    connect(m_statement, &QPushButton::clicked, this, [c] {
        if (c)
            c->openStatement();
    });
    m_savedActions = OpsFormShell::actionRow({m_balance, m_statement});
    QWidget *actions = OpsFormShell::actionRow(
        {m_savedActions, new PermissionGate(kExchangeResource, QStringLiteral("create"), m_new),
         new PermissionGate(kExchangeResource, QStringLiteral("delete"), OpsFormShell::actionRow({m_delete, m_deleteSpinner})),
         new PermissionGate(kExchangeResource, QStringLiteral("create"), m_save)});
    m_editor = new OpsFormShell({m_error, m_formContent}, actions);
    keepTabOrderFromLayout(m_formContent);
    return m_editor;
}

void ExchangeEditorPage::render()
{
    ExchangeEditorController *c = m_controller;
    if (!c)
        return;
    const AppLocalizations &loc = AppLocalizations::of();
    if (c->loading()) {
        m_stack->setCurrentIndex(exchangeLoading);
        return;
    }
    if (c->loadFailed()) {
        m_errorBody->messageLabel()->setText(c->error());
        m_stack->setCurrentIndex(exchangeError);
        return;
    }
    const bool opening = m_stack->currentIndex() != exchangeEditor;
    m_stack->setCurrentIndex(exchangeEditor);

    const bool saved = c->isSaved();
    m_name->setText(c->headerName());
    m_status->setVisible(saved);
    m_status->setText(c->isActive() ? loc.cgActive() : loc.cgInactive());
    m_status->setStyleSheet(c->isActive()
                                ? QStringLiteral("color: %1; background: %2; border-radius: 8px; padding: 2px 8px;")
                                      .arg(AppColors::css(AppColors::green), AppColors::css(AppColors::green, 0.12))
                                : QStringLiteral("color: %1; background: %2; border-radius: 8px; padding: 2px 8px;")
                                      .arg(AppColors::css(AppColors::slate700), AppColors::css(AppColors::paleGrey)));
    m_accountLine->setText(saved ? loc.bkAccNumber() + QStringLiteral(": ") + ltrIsolate(c->accountNumberText())
                                 : loc.exNotSavedYet());
    m_openingDate->setVisible(saved && !c->createdAt().isEmpty());
    m_openingDate->setText(loc.dcOpeningDate() + QStringLiteral(": ") + ltrIsolate(c->createdAt()));
    m_createdBy->setVisible(saved && !c->createdBy().isEmpty());
    m_createdBy->setText(loc.dcCreatedBy() + QStringLiteral(": ") + c->createdBy());
    m_activeGate->setVisible(saved && m_activeGate->level() != 2);
    m_activeButton->setText(c->isActive() ? loc.dcDeactivate() : loc.dcActivate());
    m_activeButton->setIcon(AppIcons::icon(c->isActive() ? QStringLiteral("block") : QStringLiteral("check_circle"),
                                           AppColors::primaryBlue));

    m_country->setLookup(c->countries(), c->countryId());
    m_city->setLookup(c->cities(), c->cityId());
    m_baseCurrency->setLookup(c->currencies(), c->baseCurrencyId());
    m_remittMode->setValue(c->remittMode());
    m_sumMode->setValue(c->sumMode());
    m_activeSms->setValue(c->activeSms());

    m_rail->showAccount(c->accountAid(), c->hasSavedAccount());

    m_error->setVisible(!c->error().isEmpty());
    m_error->setText(c->error());
    m_save->setBusy(c->saving());
    m_delete->setVisible(!c->deleting());
    m_new->setEnabled(!c->saving() && !c->deleting());
    m_delete->setEnabled(saved);
    m_deleteSpinner->setVisible(c->deleting());
    m_savedActions->setVisible(saved);
    if (opening && !m_focused) {
        m_focused = true;
        focusFirstIn(m_formContent);
    }
}
