#include "presentation/pages/remittances/send_remittance_tt/send_remittance_tt_form_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/remittances/common/rm_form_chrome.h"
#include "presentation/pages/remittances/common/rm_form_fields.h"
#include "presentation/pages/remittances/common/rm_form_slot.h"
#include "presentation/pages/remittances/common/rm_voucher_page_parts.h"
#include "presentation/pages/remittances/common/rm_voucher_section.h"
#include "presentation/pages/remittances/send_remittance_tt/send_remittance_tt_form_controller.h"
#include "presentation/pages/remittances/send_remittance_tt/remitt_tt_text_field.h"
#include "presentation/shared/remittances/remittance_settlements_section.h"
#include "presentation/shared/remittances/remittance_settlements_sheet.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/fields/ops_field_pair.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/page/system_loading_body.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/page/system_section_header.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// A text field with the button that fills it from a list.
QWidget *ttListField(SystemTextField *field, QToolButton *button)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(field, 1);
    row->addWidget(button, 0, Qt::AlignBottom);
    return box;
}

QToolButton *ttListButton(const QString &tooltip, const char *name)
{
    auto *button = new QToolButton;
    button->setObjectName(QLatin1String(name));
    button->setIcon(AppIcons::icon(QStringLiteral("list"), AppColors::primaryBlue));
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setAutoRaise(true);
    button->setMinimumSize(36, 36);
    return button;
}

// A currency select that shows fallback while its own choice is empty.
QString ttCurrencyKey(std::optional<qint64> id, std::optional<qint64> fallback, const QList<DebtorsLookupItem> &items)
{
    return rmSelectKey(id ? id : fallback, items);
}
} // namespace

SendRemittanceTtFormPage::SendRemittanceTtFormPage(SendRemittanceTtFormController *controller, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("sendRemittanceTtFormPage"));
    m_controller = controller;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new SystemPageScaffold(AppLocalizations::of().homeSendRemittanceTt(), new SystemLoadingBody);
    layout->addWidget(m_scaffold);
    connect(m_controller, &SendRemittanceTtFormController::changed, this, &SendRemittanceTtFormPage::render);
    render();
}

SendRemittanceTtFormController *SendRemittanceTtFormPage::controller() const
{
    return m_controller.data();
}

void SendRemittanceTtFormPage::build()
{
    const AppLocalizations &t = AppLocalizations::of();
    SendRemittanceTtFormController *c = m_controller;
    QPointer<SendRemittanceTtFormController> ctl(c);

    const RmVoucherFrame frame =
        rmBuildVoucherFrame(QStringLiteral("sendRemittanceTt"), t.homeSendRemittanceTt(), c->number());
    m_content = frame.content;
    m_chrome = frame.chrome;
    m_form = frame.form;
    QVBoxLayout *form = frame.formColumn;

    // Two controls share a line, in reading order; a full-width part closes an open line.
    QWidget *pending = nullptr;
    const auto add = [&](QWidget *w) {
        if (!pending) {
            pending = w;
            return;
        }
        form->addWidget(new OpsFieldPair(pending, w));
        pending = nullptr;
    };
    const auto flush = [&] {
        if (pending)
            form->addWidget(pending);
        pending = nullptr;
    };
    const auto slot = [](const char *name) {
        auto *s = new RmFormSlot;
        s->setObjectName(QLatin1String(name));
        return s;
    };

    add(m_customer = slot("customerSlot"));
    add(m_agent = slot("agentSlot"));
    for (const RemittTtTextField &spec : remittTtTextFields()) {
        const QByteArray key(spec.key);
        SystemTextField::Options options;
        if (spec.leftToRight)
            options.textDirection = Qt::LeftToRight;
        auto *field = new SystemTextField((t.*spec.label)(), c->text(spec.key), options);
        field->setObjectName(QString::fromLatin1(key) + QStringLiteral("Field"));
        m_fields.insert(key, field);
        if (key == "reasons") {
            m_purpose = ttListButton(t.remPurpose(), "purposeButton");
            connect(m_purpose, &QToolButton::clicked, this, [ctl] {
                if (ctl)
                    fireAndForget(ctl->pickPurpose(AppLocalizations::of()));
            });
            add(ttListField(field, m_purpose));
        } else if (key == "fundSource") {
            m_origin = ttListButton(t.remOrigin(), "originButton");
            connect(m_origin, &QToolButton::clicked, this, [ctl] {
                if (ctl)
                    fireAndForget(ctl->pickOrigin(AppLocalizations::of()));
            });
            add(ttListField(field, m_origin));
        } else {
            add(field);
        }
        // The controls that stand between the texts.
        if (key == "benefPhone") {
            add(m_city = slot("citySlot"));
        } else if (key == "refrence") {
            add(m_nationality = slot("nationalitySlot"));
        } else if (key == "idCode") {
            add(m_idType = slot("idTypeSlot"));
        } else if (key == "vatTrnCode") {
            flush();
            m_identity = rmAddIdentityLine(frame);
        } else if (key == "fundSource") {
            add(m_date = slot("dateSlot"));
        }
    }
    flush();

    m_voucher = rmAddVoucherSection(frame, c);
    form->addWidget(m_chargeCry = slot("chargeCrySlot"));
    form->addWidget(m_settlement = slot("settlementSlot"));
    form->addWidget(m_isPayable = slot("isPayableSlot"));
    form->addWidget(m_isOwner = slot("isOwnerSlot"));
    form->addWidget(m_agentChanged = slot("agentChangedSlot"));

    form->addWidget(new SystemSectionHeader(t.remAgentBuyVoucher()));
    auto *agentBuyAmount = rmTextField(t.homeAmount(), c->agentBuyAmount(), RmFieldKind::remitNumber);
    agentBuyAmount->setObjectName(QStringLiteral("agentBuyAmountField"));
    add(agentBuyAmount);
    add(m_agentBuySign = slot("agentBuySignSlot"));
    add(rmTextField(t.homeRate(), c->agentBuyRate(), RmFieldKind::remitNumber));
    add(m_agentBuyCry = slot("agentBuyCrySlot"));
    add(m_agentBuyAgainstCry = slot("agentBuyAgainstCrySlot"));
    add(rmTextField(t.remAgainstBaseRate(), c->agentBuyAgainstBaseRate(), RmFieldKind::remitNumber));
    add(rmTextField(t.remCharge(), c->agentBuyCharge(), RmFieldKind::remitNumber));
    add(m_agentBuyChargeCry = slot("agentBuyChargeCrySlot"));
    flush();

    m_openNew = rmAddOpenNewSlot(frame);
    rmFinishVoucherFrame(frame, &m_error, &m_actions);
    m_scaffold->setBody(frame.scroll);
}

void SendRemittanceTtFormPage::render()
{
    SendRemittanceTtFormController *c = m_controller;
    if (!c || c->loading())
        return;
    const bool first = !m_content;
    if (first)
        build();
    const AppLocalizations &t = AppLocalizations::of();
    QPointer<SendRemittanceTtFormController> ctl(c);

    RmFormChromeParams chrome = rmVoucherChromeParams(c);
    chrome.onPrint = nullptr;
    if (c->paid())
        chrome.banners << t.remPaidBanner();
    m_chrome->setParams(chrome);

    m_customer->show(rmSelectKey(c->aid(), c->customers()), [&] {
        return rmLookupSelect(t.homeCustomer() + QStringLiteral(" *"), c->aid(), c->customers(),
                              [ctl](std::optional<qint64> id) {
                                  if (ctl)
                                      ctl->onCustomerChanged(id);
                              });
    });
    m_agent->show(rmSelectKey(c->agentAid(), c->agents()), [&] {
        return rmLookupSelect(
            t.remAgent(), c->agentAid(), c->agents(),
            [ctl](std::optional<qint64> id) {
                if (ctl)
                    ctl->onAgentChanged(id);
            },
            true);
    });
    m_city->show(rmSelectKey(c->benefCityId(), c->cities()), [&] {
        return rmLookupSelect(
            t.remCity(), c->benefCityId(), c->cities(),
            [ctl](std::optional<qint64> id) {
                if (ctl)
                    ctl->setBenefCityId(id);
            },
            true);
    });
    m_nationality->show(rmSelectKey(c->nationality(), c->countries()), [&] {
        return rmLookupSelect(
            t.remNationality(), c->nationality(), c->countries(),
            [ctl](std::optional<qint64> id) {
                if (ctl)
                    ctl->setNationality(id);
            },
            true);
    });
    m_idType->show(QString::number(c->idType()), [&]() -> QWidget * {
        // The document types have no names: the form shows their digits.
        return new SystemDropdown(
            t.remIdType(), QVariant(c->idType()), QVariantList{0, 1, 2},
            [ctl](const QVariant &v) {
                if (ctl && v.isValid() && !v.isNull())
                    ctl->setIdType(v.toInt());
            },
            [](const QVariant &v) { return QString::number(v.toInt()); });
    });
    rmShowIdentityLine(m_identity, c, t);
    m_date->show(c->date(), [&] {
        return new SystemDateField(t.homeDate(), c->date(), [ctl](const QString &text) {
            if (ctl)
                ctl->setDate(text);
        });
    });

    m_voucher->setParams(rmVoucherSectionParams(c));
    m_chargeCry->show(ttCurrencyKey(c->chargeCry(), c->againstCry(), c->currencies()), [&] {
        return rmLookupSelect(t.remChargeCry(), c->chargeCry() ? c->chargeCry() : c->againstCry(), c->currencies(),
                              [ctl](std::optional<qint64> id) {
                                  if (ctl)
                                      ctl->setChargeCry(id);
                              });
    });
    const QString settlementKey = QStringLiteral("%1|%2|%3|%4")
                                      .arg(rmSelectKey(c->cry(), c->currencies()), rmSelectKey({}, c->customers()))
                                      .arg(c->target(), 0, 'g', 17)
                                      .arg(int(c->readOnly()));
    m_settlement->show(settlementKey, [&] {
        return new RemittSettlementsSection(c->settlement(), c->currencies(), false, c->target(), c->cry(),
                                            c->customers(), !c->readOnly());
    });
    m_isPayable->show(QString::number(int(c->isPayable())), [&] {
        return new SystemSwitchTile(t.remIsPayable(), c->isPayable(), [ctl](bool on) {
            if (ctl)
                ctl->setIsPayable(on);
        });
    });
    m_isOwner->show(QString::number(c->isOwner()), [&] {
        return new SystemSwitchTile(t.remIsOwner(), c->isOwner() == 1, [ctl](bool on) {
            if (ctl)
                ctl->setIsOwner(on);
        });
    });
    m_agentChanged->show(QString::number(int(c->agentChanged())), [&] {
        return new SystemSwitchTile(t.remAgentChanged(), c->agentChanged(), [ctl](bool on) {
            if (ctl)
                ctl->setAgentChanged(on);
        });
    });
    renderAgentBuy();

    rmShowVoucherFooter(m_form, m_openNew, m_error, m_actions, c, QStringLiteral("sendRemittanceTt"), t);
    rmChainTabOrder(m_content);
    if (first && m_chrome->numberField()->lineEdit())
        m_chrome->numberField()->lineEdit()->setFocus();
}

void SendRemittanceTtFormPage::renderAgentBuy()
{
    SendRemittanceTtFormController *c = m_controller;
    const AppLocalizations &t = AppLocalizations::of();
    QPointer<SendRemittanceTtFormController> ctl(c);
    using Setter = void (SendRemittanceTtFormController::*)(std::optional<qint64>);
    const auto currencySelect = [&](RmFormSlot *slot, const QString &label, std::optional<qint64> id,
                                    std::optional<qint64> fallback, Setter set) {
        slot->show(ttCurrencyKey(id, fallback, c->currencies()), [&] {
            return rmLookupSelect(label, id ? id : fallback, c->currencies(), [ctl, set](std::optional<qint64> v) {
                if (ctl)
                    (ctl.data()->*set)(v);
            });
        });
    };
    m_agentBuySign->show(QString::number(c->agentBuySign()), [&]() -> QWidget * {
        return new SystemDropdown(
            t.remSign(), QVariant(c->agentBuySign()), QVariantList{0, 1},
            [ctl](const QVariant &v) {
                if (ctl && v.isValid() && !v.isNull())
                    ctl->setAgentBuySign(v.toInt());
            },
            [&t](const QVariant &v) { return v.toInt() == 1 ? t.remSignDivide() : t.remSignMultiply(); });
    });
    currencySelect(m_agentBuyCry, t.homeCurrency(), c->agentBuyCry(), c->cry(),
                   &SendRemittanceTtFormController::setAgentBuyCry);
    currencySelect(m_agentBuyAgainstCry, t.homeAgainstCurrency(), c->agentBuyAgainstCry(), c->againstCry(),
                   &SendRemittanceTtFormController::setAgentBuyAgainstCry);
    currencySelect(m_agentBuyChargeCry, t.remCharge() + QStringLiteral(" / ") + t.homeCurrency(),
                   c->agentBuyChargeCry(), c->cry(), &SendRemittanceTtFormController::setAgentBuyChargeCry);
}
