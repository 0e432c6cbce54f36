/*
 * Builds the branch settings form once and then keeps it in step with BranchSettingsController.
 * The build functions create the widgets and hand user input to the controller's setters and
 * coroutines, and the controller's changed() signal runs render(), which writes its state back
 * into the widgets. Text and number fields stay out of that loop, since each is built directly on
 * one of the controller's TextControllers. The widgets have to exist before the first render(), so
 * the constructor calls it last. Widget callbacks hold the controller through a QPointer and do
 * nothing once it is destroyed.
 */
#include "presentation/pages/system/branch_settings/branch_settings_page.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/branch_settings/branch_assign_sheet.h"
#include "presentation/pages/system/branch_settings/branch_settings_controller.h"
#include "presentation/pages/system/common/page_frame/system_page_frame.h"
#include "presentation/pages/system/common/page_frame/system_state_stack.h"
#include "presentation/shared/money/money_text.h"
#include "presentation/shared/system_labels.h"
#include "presentation/shared/write/write_status.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/list/line_text_delegate.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/amount_validator.h"
#include "presentation/widgets/fields/ops_choice_bar.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/page/frame_shortcuts.h"
#include "presentation/widgets/page/ops_form_columns.h"
#include "presentation/widgets/page/ops_form_section.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/plain_label.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>

namespace {
// The permission gates below use this name. kResource is an inline variable defined earlier in
// this unit, so it is initialized before this copy is taken.
const QString kBranchResource = BranchSettingsController::kResource;
// Item data role that carries a balance line's balanceKey(), so that a click can be traced back to
// the controller's row. Roles from Qt::UserRole upwards are left to applications.
constexpr int kBranchKeyRole = Qt::UserRole + 1;
const QRgb kBranchTeal = 0xFF0A7F73;  // #0EAA9A darkened to read at 4.5:1 on white
// Slate is the neutral tone: an inactive or unknown account status, and a balance line of zero.
// Red marks debtor lines, teal marks creditor lines and the active status.
const QRgb kBranchSlate = 0xFF334155;
const QRgb kBranchRed = 0xFFC62828;

// Only an empty string becomes the dash; text made of spaces is kept as it is.
QString branchDash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("\u2014") : text;
}

// "Label" over nothing: a label and its value on one line.
QWidget *branchValueRow(const QString &label, QLabel *value)
{
    // The layout gives the row ownership of the value label, while the page keeps its own pointer
    // to it and changes its text in render(). The caption takes the spare width and wraps, so the
    // value keeps its natural size.
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 2, 0, 2);
    auto *caption = new PlainLabel(label);
    caption->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::darkGrey)));
    caption->setWordWrap(true);
    line->addWidget(caption, 1);
    line->addWidget(value, 0, Qt::AlignVCenter);
    return row;
}

// Stacks the parts top to bottom in the order given. The stretch at the end takes the spare
// height, so the parts stay together at the top when the page is taller than they need.
QWidget *branchColumn(const QList<QWidget *> &parts)
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    for (QWidget *part : parts)
        column->addWidget(part);
    column->addStretch(1);
    return page;
}
} // namespace

// A null controller is accepted: the form is built with unbound fields, gets no write status line,
// and render() returns at once. The build functions read m_controller, which is why it is set in
// the initializer list before any of them runs.
BranchSettingsPage::BranchSettingsPage(BranchSettingsController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("branchSettingsPage"));
    const AppLocalizations &loc = AppLocalizations::of();

    auto *columns = new OpsFormColumns({buildDetails(), buildSettings(), buildLedger(), buildBalances()});
    m_error = systemErrorLine(QStringLiteral("branchSettingsError"));
    QList<QWidget *> sections{columns, m_error};
    if (controller) {
        // A write beside the save whose outcome is unknown, with "Look it up".
        auto *status = new WriteStatus(controller->writes());
        status->setObjectName(QStringLiteral("branchWriteStatus"));
        // Put first, so the status line stands above the columns, while the error line stays last.
        sections.prepend(status);
    }
    m_shell = new OpsFormShell(sections, buildActions());
    // Keeps the scroll area itself out of keyboard focus, so tabbing moves between the fields and
    // buttons inside it.
    m_shell->scrollArea()->setFocusPolicy(Qt::NoFocus);
    if (controller)
        controller->lookups()->showIn(m_shell->errorBanner());
    // The nesting is shell inside state stack inside page frame, so the loading and failed states
    // replace the form's body while the frame around it stays.
    m_stack = new SystemStateStack(m_shell, systemRetry(controller));

    m_scaffold = systemContentFrame(this, loc.sysBranchSettings(), m_stack, m_shell, systemReload(controller));

    // With this page as the receiver, Qt drops the connection when the page is destroyed, so a
    // later changed() cannot reach it.
    if (m_controller)
        connect(m_controller, &PageController::changed, this, &BranchSettingsPage::render);
    // The signal only tells of later changes; this call shows what the controller holds already.
    render();
}

// The key does several jobs: it picks the controller's TextController, names the widget ("branch_"
// + key), is the key in the page's map, and decides the special cases for name, phone and email. A
// misspelled key therefore changes more than a label.
SystemTextField *BranchSettingsPage::makeText(const QString &key, const QString &label, bool leftToRight, bool number)
{
    BranchSettingsController *c = m_controller;
    // A number or code (a telephone, a postal code) reads left to right, in
    // the language's digits; an email address only left to right.
    SystemTextField::Options options;
    if (leftToRight) {
        options.textDirection = Qt::LeftToRight;
        options.languageDigits = key != QLatin1String("email");
    }
    // The number flag is tested first, so the phone and email keyboards are reached only by fields
    // that are not numbers.
    if (number)
        options.keyboardType = SystemTextField::KeyboardType::number;
    else if (key == QLatin1String("phone"))
        options.keyboardType = SystemTextField::KeyboardType::phone;
    else if (key == QLatin1String("email"))
        options.keyboardType = SystemTextField::KeyboardType::email;
    if (key == QLatin1String("name"))
        options.required = true;
    // The flag chooses the TextController here and the map below, so it has to agree with the
    // controller's split into numberKeys() and textKeys(). For example autoLockDays asks
    // numCtrl(), while vatTrnCode asks textCtrl() although it also reads left to right.
    TextController *text = c ? (number ? c->numCtrl(key) : c->textCtrl(key)) : nullptr;
    auto *field = new SystemTextField(label, text, options);
    field->setObjectName(QStringLiteral("branch_") + key);
    (number ? m_numberFields : m_textFields).insert(key, field);
    return field;
}

// The tile writes straight to the controller by key, and render() sets it again from getBool() by
// the same key. Keys must be unique on the page: a second tile under one key would replace the
// first in m_switchTiles, and the first would no longer be refreshed.
SystemSwitchTile *BranchSettingsPage::makeSwitch(const QString &key, const QString &label)
{
    const QPointer<BranchSettingsController> c = m_controller;
    auto *tile = new SystemSwitchTile(label, c && c->getBool(key), [c, key](bool on) {
        if (c)
            c->setBool(key, on);
    });
    tile->setObjectName(QStringLiteral("branch_") + key);
    m_switchTiles.insert(key, tile);
    return tile;
}

// Makes a select whose items are plain row ids. It starts with no items and no value; render()
// supplies both. itemLabel turns an id into text, and choose receives the picked id.
SystemSearchSelect *BranchSettingsPage::makeSelect(const QString &label,
                                                   std::function<QString(const QVariant &)> itemLabel,
                                                   std::function<void(std::optional<qint64>)> choose)
{
    return new SystemSearchSelect(label, QVariant(), {}, std::move(itemLabel),
                                  [choose](const std::optional<QVariant> &value) {
                                      // A cleared selection arrives as no value and is passed on
                                      // as nullopt, which keeps "nothing chosen" distinct from the
                                      // id 0.
                                      choose(value ? std::optional<qint64>(value->toLongLong()) : std::nullopt);
                                  });
}

// The selects hold only ids, and their label callbacks look up the row in the controller's current
// list at the time of the call. An id that is not in the list gives an empty row to label, so the
// lists and the chosen id have to be refreshed together, as render() does.
QWidget *BranchSettingsPage::buildDetails()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<BranchSettingsController> c = m_controller;
    m_code = new PlainLabel;
    m_code->setObjectName(QStringLiteral("branchCode"));
    // Set on the label itself so that the code keeps its direction when the rest of the form is
    // laid out right to left.
    m_code->setLayoutDirection(Qt::LeftToRight);

    m_country = makeSelect(loc.sysBrCountry(), [c](const QVariant &id) {
        return c ? systemGeoLabel(BranchSettingsController::rowOf(c->countries(), id.toLongLong())) : QString();
    }, [c](std::optional<qint64> id) {
        if (c)
            c->setCountryId(id);
    });
    m_country->setObjectName(QStringLiteral("branchCountry"));
    m_city = makeSelect(loc.sysBrCity(), [c](const QVariant &id) {
        return c ? systemGeoLabel(BranchSettingsController::rowOf(c->cities(), id.toLongLong())) : QString();
    }, [c](std::optional<qint64> id) {
        if (c)
            c->setCityId(id);
    });
    m_city->setObjectName(QStringLiteral("branchCity"));
    m_baseCurrency = makeSelect(loc.sysBrBaseCurrency(), [c](const QVariant &id) {
        return c ? systemCurrencyLabel(BranchSettingsController::rowOf(c->currencies(), id.toLongLong())) : QString();
    }, [c](std::optional<qint64> id) {
        if (c)
            c->setBaseCurrencyId(id);
    });
    m_baseCurrency->setObjectName(QStringLiteral("branchBaseCurrency"));
    m_timeZone = makeSelect(loc.sysBrTimeZone(), [c](const QVariant &id) {
        return c ? BranchSettingsController::timeZoneLabel(BranchSettingsController::rowOf(c->timeZones(), id.toLongLong()))
                 : QString();
    }, [c](std::optional<qint64> id) {
        if (c)
            c->setUtcZoneId(id);
    });
    m_timeZone->setObjectName(QStringLiteral("branchTimeZone"));
    // The choices are the two qint64 values the controller stores, 0 and 1.
    m_calendar = new SystemDropdown(
        loc.sysBrCalendar(), QVariant(), {QVariant(qint64(0)), QVariant(qint64(1))},
        [c](const QVariant &value) {
            // An invalid value means no choice and is ignored, so the controller keeps its
            // calendar; unlike the selects, this setter has no empty state.
            if (c && value.isValid())
                c->setCalendar(value.toLongLong());
        },
        [](const QVariant &value) {
            const AppLocalizations &l = AppLocalizations::of();
            // Only 1 is Gregorian; any other value, 0 included, is labelled Jalali.
            return value.toLongLong() == 1 ? l.sysCalendarGregorian() : l.sysCalendarJalali();
        });
    m_calendar->setObjectName(QStringLiteral("branchCalendar"));

    return new OpsFormSection(loc.sysBrDetails(), {
        makeText(QStringLiteral("name"), loc.sysBrName(), false),
        branchValueRow(loc.sysBrCode(), m_code),
        makeText(QStringLiteral("manager"), loc.sysBrManager(), false),
        makeText(QStringLiteral("phone"), loc.sysBrPhone(), true),
        makeSwitch(QStringLiteral("enable"), loc.sysBrActive()),
        m_country,
        m_city,
        makeText(QStringLiteral("email"), loc.sysBrEmail(), true),
        makeText(QStringLiteral("fax"), loc.sysBrFax(), true),
        makeText(QStringLiteral("address"), loc.sysBrAddress(), false),
        makeText(QStringLiteral("postCode"), loc.sysBrPostalCode(), true),
        makeText(QStringLiteral("locationIdNo"), loc.sysBrLocationId(), true),
        m_baseCurrency,
        m_timeZone,
        m_calendar,
    });
}

// The tab's index ties three things together: the position in chips, the page in m_tabPages and
// the controller's settingsTab(). A new tab needs its chip and its page at the same position, and
// kSettingsTabs raised to match.
QWidget *BranchSettingsPage::buildSettings()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<BranchSettingsController> c = m_controller;
    const QStringList chips{loc.sysBrTabDocuments(), loc.sysBrTabVat(),     loc.sysBrTabAccounts(),
                            loc.sysBrTabOther(),     loc.sysBrTabPayLimit(), loc.sysBrTabAttachment(),
                            loc.sysBrTabPrint()};
    QList<OpsChoiceBar::Option> options;
    for (int tab = 0; tab < chips.size(); ++tab)
        options << OpsChoiceBar::Option{chips.at(tab), tab};
    // A click only tells the controller. The visible page changes when render() applies
    // settingsTab(), so chip and page follow one value.
    m_tabs = new OpsChoiceBar(options, 0, [c](const QVariant &tab) {
        if (c && tab.isValid())
            c->setSettingsTab(tab.toInt());
    });
    m_tabs->setObjectName(QStringLiteral("branchSettingsTabs"));

    // Created ahead of the pages because the fifth page takes it as one of its parts.
    m_payLimitMode = new SystemDropdown(
        loc.sysBrPayLimitMode(), QVariant(), {QVariant(qint64(0)), QVariant(qint64(1))},
        [c](const QVariant &value) {
            if (c && value.isValid())
                c->setPayLimitModeDef(value.toLongLong());
        },
        [](const QVariant &value) {
            const AppLocalizations &l = AppLocalizations::of();
            // Only 1 is the limit per currency; any other value shows the label for the total.
            return value.toLongLong() == 1 ? l.sysBrPayLimitPerCry() : l.sysBrPayLimitTotalAllCrys();
        });
    m_payLimitMode->setObjectName(QStringLiteral("branchPayLimitMode"));

    // The pages are added in the order of chips: the chip at index 4, pay limit, opens the fifth
    // page added here.
    m_tabPages = new QStackedWidget;
    m_tabPages->addWidget(branchColumn({
        makeSwitch(QStringLiteral("autoLockRegs"), loc.sysBrAutoLock()),
        makeText(QStringLiteral("autoLockDays"), loc.sysBrDaysAfter(), true, true),
        makeSwitch(QStringLiteral("loginByOldDate"), loc.sysBrAllowOldDate()),
        makeText(QStringLiteral("oldDateDiff"), loc.sysBrAllowedDays(), true, true),
        makeSwitch(QStringLiteral("chequeInAccount"), loc.sysBrChequeInAccount()),
        makeText(QStringLiteral("faxRemittCount"), loc.sysBrFaxRemittCount(), true, true),
        makeSwitch(QStringLiteral("checkDoubleBankDeposit"), loc.sysBrCheckDoubleDeposit()),
        makeSwitch(QStringLiteral("checkDoubleBankWithdrawal"), loc.sysBrCheckDoubleWithdrawal()),
    }));
    m_tabPages->addWidget(branchColumn({
        makeText(QStringLiteral("vatRate"), loc.sysBrVatRate(), true, true),
        makeText(QStringLiteral("vatTrnCode"), loc.sysBrVatTrn(), true),
        makeSwitch(QStringLiteral("vatIsExpense"), loc.sysBrVatIsExpense()),
    }));
    m_tabPages->addWidget(branchColumn({
        makeSwitch(QStringLiteral("idCardExpireCheck"), loc.sysBrIdCardExpireCheck()),
        makeSwitch(QStringLiteral("forceCustomerHelpName"), loc.sysBrForceHelpName()),
    }));
    m_tabPages->addWidget(branchColumn({
        makeSwitch(QStringLiteral("skipWalkingCustomer"), loc.sysBrSkipWalkingCustomer()),
        makeSwitch(QStringLiteral("checkBankBalance"), loc.sysBrCheckBankBalance()),
        makeSwitch(QStringLiteral("checkCashBalance"), loc.sysBrCheckCashBalance()),
        makeSwitch(QStringLiteral("remarkIsRequired"), loc.sysBrRemarkRequired()),
        makeSwitch(QStringLiteral("payInsteadUsTransferDefault"), loc.sysBrPayInsteadDefault()),
        makeSwitch(QStringLiteral("voucherDateReadonly"), loc.sysBrVoucherDateReadonly()),
        makeSwitch(QStringLiteral("secretTransferDefault"), loc.sysBrSecretTransferDefault()),
        makeSwitch(QStringLiteral("payOrdInAccount"), loc.sysBrPayOrdInAccount()),
        makeSwitch(QStringLiteral("rcivOrdInAccount"), loc.sysBrRcivOrdInAccount()),
        makeSwitch(QStringLiteral("ttAgentEnable"), loc.sysBrTtAgent()),
        makeSwitch(QStringLiteral("remitChkAcBalance"), loc.sysBrRemitCheckBalance()),
        makeText(QStringLiteral("chequeAlarmDays"), loc.sysBrChequeAlarmDays(), true, true),
    }));
    m_tabPages->addWidget(branchColumn({
        makeSwitch(QStringLiteral("payLimitModeUsed"), loc.sysBrPayLimitUsed()),
        m_payLimitMode,
        makeSwitch(QStringLiteral("payLimitIgnoreBankPayRq"), loc.sysBrPayLimitIgnoreBank()),
        makeSwitch(QStringLiteral("payInsteadUsChkDbl"), loc.sysBrPayInsteadChkDbl()),
    }));
    m_tabPages->addWidget(branchColumn({makeSwitch(QStringLiteral("attachLock"), loc.sysBrAttachLock())}));
    m_tabPages->addWidget(branchColumn({
        makeSwitch(QStringLiteral("saleBuyHideAccName"), loc.sysBrHideAccName()),
        makeSwitch(QStringLiteral("havePrintInfo"), loc.sysBrHavePrintInfo()),
        makeSwitch(QStringLiteral("balanceImageShowBase"), loc.sysBrBalanceImageShowBase()),
    }));
    // The card is as tall as the shown tab.
    connect(m_tabPages, &QStackedWidget::currentChanged, m_tabPages, [pages = m_tabPages](int shown) {
        // A stacked layout sizes itself to its largest page, but counts a page whose vertical
        // policy is Ignored as having no height. Giving that policy to the pages not shown leaves
        // the shown one to set the height: going from tab 3 to tab 1 shrinks the card from twelve
        // rows to three.
        for (int index = 0; index < pages->count(); ++index) {
            pages->widget(index)->setSizePolicy(QSizePolicy::Preferred,
                                                index == shown ? QSizePolicy::Preferred : QSizePolicy::Ignored);
        }
        pages->adjustSize();
    });
    // Page 0 became current when it was added, before the connection above existed, so no signal
    // has set the policies yet. The hidden pages get theirs here, or the card would open as tall
    // as the longest tab.
    for (int index = 1; index < m_tabPages->count(); ++index)
        m_tabPages->widget(index)->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    return new OpsFormSection(loc.sysBranchSettings(), {m_tabs, m_tabPages});
}

// Shows the ledger account's number, status and opening date, with two buttons that change the
// status. The labels stay empty until render() fills them.
QWidget *BranchSettingsPage::buildLedger()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<BranchSettingsController> c = m_controller;
    m_accountNumber = new PlainLabel;
    m_accountNumber->setObjectName(QStringLiteral("branchAccountNumber"));
    m_accountNumber->setLayoutDirection(Qt::LeftToRight);
    m_accountStatus = new PlainLabel;
    m_accountStatus->setObjectName(QStringLiteral("branchAccountStatus"));
    m_accountOpenDate = new PlainLabel;
    m_accountOpenDate->setObjectName(QStringLiteral("branchAccountOpenDate"));
    m_accountOpenDate->setLayoutDirection(Qt::LeftToRight);

    m_activate = OpsFormShell::outlinedButton(loc.sysBrActive(), QStringLiteral("check_circle_outline"),
                                              QStringLiteral("branchActivate"), AppColors::primaryBlue);
    m_deactivate = OpsFormShell::outlinedButton(loc.sysBrInactive(), QStringLiteral("block"),
                                                QStringLiteral("branchDeactivate"), AppColors::red);
    // accountActive() has three states, and the press is dropped only when the account is known to
    // be active. An unknown status (nullopt) differs from both true and false, so either button
    // then sends its change.
    connect(m_activate, &QPushButton::clicked, this, [c] {
        if (c && c->accountActive() != std::optional<bool>(true))
            fireAndForget(c->setAccountStatus(true));
    });
    connect(m_deactivate, &QPushButton::clicked, this, [c] {
        if (c && c->accountActive() != std::optional<bool>(false))
            fireAndForget(c->setAccountStatus(false));
    });
    auto *buttons = new QWidget;
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 6, 0, 0);
    // The gate wraps the button, and both status buttons ask for the same "update" permission as
    // Save. render() switches the button inside the gate on and off, not the gate.
    row->addWidget(new PermissionGate(kBranchResource, QStringLiteral("update"), m_activate), 1);
    row->addWidget(new PermissionGate(kBranchResource, QStringLiteral("update"), m_deactivate), 1);
    return new OpsFormSection(loc.sysBrLedgerAccount(), {
        branchValueRow(loc.sysBrAccountNumber(), m_accountNumber),
        branchValueRow(loc.sysBrAccountStatus(), m_accountStatus),
        branchValueRow(loc.sysBrOpenDate(), m_accountOpenDate),
        buttons,
    });
}

// Builds two nested stacks whose page numbers renderBalances() relies on. The outer one shows the
// hint (0) or the entry form (1); the inner one shows busy (0), the lines (1) or the empty dash
// (2).
QWidget *BranchSettingsPage::buildBalances()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<BranchSettingsController> c = m_controller;
    m_balanceHint = new PlainLabel(loc.sysBrSaveFirstForBalance());
    m_balanceHint->setObjectName(QStringLiteral("branchBalanceHint"));
    m_balanceHint->setAlignment(Qt::AlignCenter);
    m_balanceHint->setWordWrap(true);
    m_balanceHint->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::slate700)));

    m_lines = new QTreeWidget;
    LineTextDelegate::install(m_lines);
    m_lines->setObjectName(QStringLiteral("branchBalanceLines"));
    m_lines->setColumnCount(3);
    m_lines->setHeaderHidden(true);
    m_lines->setRootIsDecorated(false);
    m_lines->setSelectionMode(QAbstractItemView::SingleSelection);
    // The columns are currency symbol, amount and side. By default Qt stretches the last section,
    // which would override the fit to contents asked for column 2, so that is turned off and the
    // amount column takes the spare width.
    m_lines->header()->setStretchLastSection(false);
    m_lines->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_lines->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_lines->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    // The item carries only its key, and the row is looked up in the controller's present list. If
    // the list no longer holds that key, the click does nothing; if two rows shared a key, the
    // first would be taken.
    connect(m_lines, &QTreeWidget::itemClicked, this, [c](QTreeWidgetItem *item) {
        if (!c || !item)
            return;
        // The key is copied out of the item first, because a render set off by the selection
        // clears the tree and deletes its items. For the same reason the loop returns straight
        // after selectBalance().
        const QString key = item->data(0, kBranchKeyRole).toString();
        for (const QVariantMap &row : c->openingBalances()) {
            if (BranchSettingsController::balanceKey(row) == key) {
                c->selectBalance(row);
                return;
            }
        }
    });
    m_linesEmpty = new PlainLabel(QStringLiteral("\u2014"));
    m_linesEmpty->setAlignment(Qt::AlignCenter);
    m_linesBusy = new PlainLabel(QStringLiteral("\u2026"));
    m_linesBusy->setObjectName(QStringLiteral("branchBalancesBusy"));
    m_linesBusy->setAlignment(Qt::AlignCenter);

    // Offers the same currency list as the base currency select but feeds its own value, the
    // currency of the balance line about to be added.
    m_balanceCurrency = makeSelect(loc.sysBrObCurrency(), [c](const QVariant &id) {
        return c ? systemCurrencyLabel(BranchSettingsController::rowOf(c->currencies(), id.toLongLong())) : QString();
    }, [c](std::optional<qint64> id) {
        if (c)
            c->setNewBalanceCurrencyId(id);
    });
    m_balanceCurrency->setObjectName(QStringLiteral("branchBalanceCurrency"));
    SystemTextField::Options amount;
    amount.keyboardType = SystemTextField::KeyboardType::number;
    amount.textDirection = Qt::LeftToRight;
    m_debit = new SystemTextField(loc.sysBrDebtorBalance(), c ? c->debitText() : nullptr, amount);
    m_debit->setObjectName(QStringLiteral("branchDebit"));
    // The line edit is the validator's parent, so the validator is deleted along with it.
    m_debit->lineEdit()->setValidator(new AmountValidator(m_debit->lineEdit()));
    m_credit = new SystemTextField(loc.sysBrCreditorBalance(), c ? c->creditText() : nullptr, amount);
    m_credit->setObjectName(QStringLiteral("branchCredit"));
    m_credit->lineEdit()->setValidator(new AmountValidator(m_credit->lineEdit()));

    m_addLine = OpsFormShell::outlinedButton(loc.sysBrObAdd(), QStringLiteral("add"), QStringLiteral("branchBalanceAdd"),
                                             AppColors::primaryBlue);
    m_deleteLine = OpsFormShell::outlinedButton(loc.sysDelete(), QStringLiteral("delete_outline"),
                                                QStringLiteral("branchBalanceDelete"), AppColors::red);
    m_confirmLines = OpsFormShell::outlinedButton(loc.sysBrObConfirm(), QStringLiteral("done_all"),
                                                  QStringLiteral("branchBalanceConfirm"), AppColors::primaryBlue);
    // Adding a line is a plain call, while deleting and confirming are coroutines, started without
    // waiting for them; their progress comes back through balancesBusy() and changed().
    connect(m_addLine, &QPushButton::clicked, this, [c] {
        if (c)
            c->addOpeningBalanceLocal();
    });
    connect(m_deleteLine, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->deleteOpeningBalanceRow());
    });
    connect(m_confirmLines, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->confirmOpeningBalance());
    });
    auto *buttons = new QWidget;
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 6, 0, 0);
    row->addWidget(m_addLine);
    row->addWidget(m_deleteLine);
    row->addWidget(m_confirmLines);
    row->addStretch(1);

    // Kept only as a local: renderBalances() finds this stack again as the parent widget of
    // m_lines. Wrapping m_lines in another widget would break that lookup, and the page inside
    // would no longer be switched.
    auto *lines = new QStackedWidget;
    lines->setObjectName(QStringLiteral("branchBalanceList"));
    lines->addWidget(m_linesBusy);
    lines->addWidget(m_lines);
    lines->addWidget(m_linesEmpty);
    auto *amounts = new QWidget;
    auto *amountRow = new QHBoxLayout(amounts);
    amountRow->setContentsMargins(0, 0, 0, 0);
    amountRow->addWidget(m_debit, 1);
    amountRow->addWidget(m_credit, 1);
    QWidget *entry = branchColumn({lines, m_balanceCurrency, amounts, buttons});

    m_balanceStack = new QStackedWidget;
    m_balanceStack->addWidget(m_balanceHint);
    m_balanceStack->addWidget(entry);
    return new OpsFormSection(loc.sysBrInitialBalance(), {m_balanceStack});
}

// Only Save sits behind the "update" permission; Cancel and the branch users button are added
// without a gate.
QWidget *BranchSettingsPage::buildActions()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<BranchSettingsController> c = m_controller;
    // The bool that saveBranch() yields is dropped here; the page learns of a failed save from the
    // controller's errorText() in render().
    m_save = new CustomButton(ButtonType::greenFill, loc.sysSave(), [c] {
        if (c)
            fireAndForget(c->saveBranch());
    });
    m_save->setObjectName(QStringLiteral("branchSave"));
    OpsFormShell::fitToToolbar(m_save);
    FrameShortcuts::tag(m_save->button(), FrameShortcuts::Action::save);
    // The button's busy state is taken from saving() whenever changed() is emitted, so render()
    // has no part in it.
    if (c)
        m_save->bindBusy(c.data(), &PageController::changed, [c] { return c && c->saving(); });
    m_cancel = OpsFormShell::textButton(QStringLiteral("undo"), loc.cancel(), QStringLiteral("branchCancel"));
    connect(m_cancel, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->cancel());
    });
    m_assign = OpsFormShell::textButton(QStringLiteral("group_add"), loc.sysBrBranchUsers(),
                                        QStringLiteral("branchAssignUsers"));
    // Captures the page rather than the controller, because the sheet is opened by a member
    // function that needs the page's window.
    connect(m_assign, &QPushButton::clicked, this, [this] { fireAndForget(openAssignSheet()); });
    return OpsFormShell::actionRow(
        {m_assign, m_cancel, new PermissionGate(kBranchResource, QStringLiteral("update"), m_save)});
}

// Has the controller load the users first, then runs the sheet over the page's window. The page or
// the controller may be destroyed while the coroutine is suspended, so both are held by QPointer
// and looked at again afterwards.
QCoro::Task<void> BranchSettingsPage::openAssignSheet()
{
    const QPointer<BranchSettingsController> c = m_controller;
    if (!c)
        co_return;
    const QPointer<BranchSettingsPage> self(this);
    QCoro::Task<void> opening = c->openAssignUsers();
    co_await std::move(opening);
    // self is tested first because isVisible() is a call on this page, which must still exist. A
    // page that was hidden during the load opens no sheet, so none appears over another page.
    if (!self || !c || !isVisible())
        co_return;
    QCoro::Task<int> running = TitledSheet::run(new BranchAssignSheet(c, window()));
    co_await std::move(running);
}

// Asks the stack and not the controller, so the answer is what the page shows now, as set by the
// last render().
bool BranchSettingsPage::showsLoadingBody() const
{
    return m_stack->showsLoading();
}

// Copies the controller's whole visible state into the widgets, however small the change was, so
// it can run at any time and any number of times. New state shown on this page needs its line
// here, or it would stay as it was built.
void BranchSettingsPage::render()
{
    BranchSettingsController *c = m_controller;
    if (!c)
        return;
    m_stack->showState(c->showsLoading(), c->loadFailed(), c->loadError());
    // The code shown is the record's id, written in the default locale's digits; the dash stands
    // in while there is no branch.
    m_code->setText(c->branchId() ? QLocale().toString(*c->branchId()) : QStringLiteral("\u2014"));
    for (auto it = m_switchTiles.cbegin(); it != m_switchTiles.cend(); ++it)
        it.value()->setValue(c->getBool(it.key()));

    // The items go in before the value, so the chosen id is set against the list it belongs to. No
    // choice is passed as an invalid QVariant, not as 0.
    const auto show = [](SystemSearchSelect *select, const QVariantList &items, std::optional<qint64> value) {
        select->setItems(items);
        select->setValue(value ? QVariant(*value) : QVariant());
    };
    show(m_country, BranchSettingsController::selectIds(c->countries()), c->countryId());
    show(m_city, BranchSettingsController::selectIds(c->cities()), c->cityId());
    // One id list serves two selects, the base currency and the new balance line's currency, each
    // with its own chosen value.
    const QVariantList currencies = BranchSettingsController::selectIds(c->currencies());
    show(m_baseCurrency, currencies, c->baseCurrencyId());
    show(m_timeZone, BranchSettingsController::selectIds(c->timeZones()), c->utcZoneId());
    show(m_balanceCurrency, currencies, c->newBalanceCurrencyId());
    m_calendar->setValue(QVariant(c->calendar()));
    m_payLimitMode->setValue(QVariant(c->payLimitModeDef()));

    m_tabs->setSelected(c->settingsTab());
    // Emits currentChanged only when the index really differs, so the page policies are reworked
    // on a tab change and not on each render.
    m_tabPages->setCurrentIndex(c->settingsTab());

    const AppLocalizations &loc = AppLocalizations::of();
    m_accountNumber->setText(ltrIsolate(branchDash(c->accountNumber())));
    // An empty date is caught here and shown as a dash, so displayApiDate() only gets text to
    // convert.
    m_accountOpenDate->setText(
        c->accountOpenDate().isEmpty() ? QStringLiteral("\u2014") : CalendarPrefs::displayApiDate(c->accountOpenDate()));
    // The dash in plain slate stands for an unknown status; the coloured pill is used only once
    // the account is known to be active or inactive.
    QString status = QStringLiteral("\u2014");
    QString style = QStringLiteral("color: %1;").arg(AppColors::css(kBranchSlate));
    if (const std::optional<bool> active = c->accountActive()) {
        status = *active ? loc.sysBrActive() : loc.sysBrInactive();
        const QRgb tone = *active ? kBranchTeal : kBranchSlate;
        // lighter() scales the colour's brightness by the percentage, and what goes over the top
        // is taken from its saturation. Slate has brightness 85 of 255: at 330 that is about 280,
        // so brightness stops at 255 and saturation drops by about 25, which leaves a pale ground
        // of the same hue. Teal is brighter (127) and reaches the top with 260.
        const QColor ground = QColor(tone).lighter(*active ? 260 : 330);
        style = QStringLiteral("color: %1; background: %2; border-radius: 10px; padding: 2px 10px;")
                    .arg(AppColors::css(tone), ground.name());
    }
    m_accountStatus->setText(status);
    m_accountStatus->setStyleSheet(style);
    // Both buttons go off while a status write runs, so the opposite change cannot be pressed
    // before the first has ended. Neither is switched off for the current status; the click
    // handlers ignore that case.
    m_activate->setEnabled(!c->statusBusy());
    m_deactivate->setEnabled(!c->statusBusy());

    renderBalances();
    m_error->setText(c->errorText());
    m_error->setVisible(!c->errorText().isEmpty());
    // The form opens with the cursor in its first field.
    if (!m_focused && !c->showsLoading()) {
        // The flag lets this happen once, on the first render after loading has ended. Without it,
        // later renders would pull the cursor back to the name while the user works in another
        // field.
        m_focused = true;
        if (SystemTextField *name = m_textFields.value(QStringLiteral("name")))
            name->lineEdit()->setFocus(Qt::OtherFocusReason);
    }
}

// Rebuilds the list from the controller's rows each time. It runs from render() after the null
// check there and does not repeat it.
void BranchSettingsPage::renderBalances()
{
    BranchSettingsController *c = m_controller;
    const std::optional<qint64> account = c->ledgerAccountId();
    // An account id of 0 counts as no account, just like a missing one, and shows the hint to save
    // first.
    m_balanceStack->setCurrentIndex(account && *account != 0 ? 1 : 0);
    auto *lines = qobject_cast<QStackedWidget *>(m_lines->parentWidget());
    const AppLocalizations &loc = AppLocalizations::of();
    // Clearing also loses the tree's own selection, so the chosen line is painted below from
    // isBalanceSelected(); the controller is what remembers it.
    m_lines->clear();
    QFont bold = m_lines->font();
    bold.setBold(true);
    for (const QVariantMap &row : c->openingBalances()) {
        // An amount that does not read is shown as zero. So "1,250.50" gives 1250.5 with a side
        // and its colour, while "abc" gives 0 in slate with the side column left empty.
        const QVariant parsed = BranchSettingsController::lineAmount(row);
        const double amount = parsed.isValid() ? parsed.toDouble() : 0.0;
        auto *item = new QTreeWidgetItem(m_lines);
        item->setData(0, kBranchKeyRole, BranchSettingsController::balanceKey(row));
        item->setText(0, ltrIsolate(c->currencySymbol(systemInt(row.value(QStringLiteral("currencyId"))))));
        item->setFont(0, bold);
        item->setText(1, ltrIsolate(moneyText(amount)));
        QRgb tone = kBranchSlate;
        if (amount != 0) {
            // The amount carries no side of its own here: isCreditor decides between creditor in
            // teal and debtor in red.
            const bool creditor = systemBool(row.value(QStringLiteral("isCreditor")));
            item->setText(2, creditor ? loc.creditor() : loc.debtor());
            tone = creditor ? kBranchTeal : kBranchRed;
        }
        for (int column = 0; column < 3; ++column)
            item->setForeground(column, QColor(tone));
        if (c->isBalanceSelected(row)) {
            for (int column = 0; column < 3; ++column)
                item->setBackground(column, QColor(AppColors::primaryBlue).lighter(185));
        }
    }
    const int rows = m_lines->topLevelItemCount();
    // An estimate of one line's height from the font, at least 22 pixels: a font height of 16
    // gives 24, while 12 would give 20 and is raised to 22.
    const int rowHeight = qMax(22, m_lines->fontMetrics().height() + 8);
    // Fits the list to its rows so that the form scrolls and not the list. Three rows of 24 with a
    // frame of 1 give 72 + 2 + 4 = 78 pixels; an empty list still gets the height of one row.
    m_lines->setFixedHeight(qMax(1, rows) * rowHeight + 2 * m_lines->frameWidth() + 4);
    // Busy comes first: while balances load or are being written, the busy page hides lines that
    // are already there. Otherwise the lines are shown if there are any, else the dash.
    if (lines)
        lines->setCurrentIndex(c->balancesBusy() ? 0 : rows > 0 ? 1 : 2);
}
