/*
 * Lays out the TT voucher form and keeps its widgets in step with the controller. buildOwn()
 * creates the controls, with their lookups still empty; the user's choices go to the controller's
 * setters, and renderOwn() writes the controller's state into the widgets, so it needs buildOwn()
 * to have run. The text fields need no such step, since each is built on a TextController that the
 * controller holds. The callbacks keep a guarded pointer and do nothing once the controller is
 * gone.
 */
#include "presentation/pages/remittances/send_remittance_tt/send_remittance_tt_form_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/remittances/common/rm_form_fields.h"
#include "presentation/pages/remittances/common/rm_voucher_section.h"
#include "presentation/pages/remittances/send_remittance_tt/send_remittance_tt_form_controller.h"
#include "presentation/pages/remittances/send_remittance_tt/remitt_tt_text_field.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/remittances/remittance_settlements_section.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/fields/ops_field_pair.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/page/system_section_header.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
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
    // The stretch of 1 gives the field all the width that the button leaves. Adding both to the
    // layout makes box their parent, so they are deleted with it.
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
    // The button has only an icon, so the tooltip text also serves as its name for screen readers.
    button->setAccessibleName(tooltip);
    button->setAutoRaise(true);
    button->setMinimumSize(36, 36);
    return button;
}

// A sign of the form: multiply or divide.
SystemDropdown *ttSignDropdown(const QString &label, int sign, std::function<void(int)> onSign)
{
    const AppLocalizations &t = AppLocalizations::of();
    return new SystemDropdown(
        label, QVariant(sign), QVariantList{0, 1},
        [onSign = std::move(onSign)](const QVariant &v) {
            // An empty selection is dropped, since toInt() would turn it into 0 and so silently
            // choose multiply.
            if (v.isValid() && !v.isNull())
                onSign(v.toInt());
        },
        [&t](const QVariant &v) { return v.toInt() == 1 ? t.remSignDivide() : t.remSignMultiply(); });
}

// A switch of the form bound to one of the controller's setters.
template<typename Set>
SystemSwitchTile *ttSwitch(const QString &title, const char *name, bool value, Set set)
{
    auto *tile = new SystemSwitchTile(title, value, std::move(set));
    tile->setObjectName(QLatin1String(name));
    return tile;
}
} // namespace

SendRemittanceTtFormPage::SendRemittanceTtFormPage(SendRemittanceTtFormController *controller, QWidget *parent)
    : RmVoucherPage(controller, AppLocalizations::of().homeSendRemittanceTt(), QStringLiteral("sendRemittanceTt"), false,
                    parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("sendRemittanceTtFormPage"));
    // Called from this body, where virtual calls already reach this class's overrides and
    // m_controller is set; within the base constructor neither would be the case.
    start();
}

SendRemittanceTtFormController *SendRemittanceTtFormPage::controller() const
{
    return m_controller.data();
}

// Builds the details column, then the voucher section, then the column after it. Inside the first
// part the order comes from remittTtTextFields(), so a new row in that table appears here without
// further code.
void SendRemittanceTtFormPage::buildOwn()
{
    const AppLocalizations &t = AppLocalizations::of();
    SendRemittanceTtFormController *c = m_controller;
    // The lambdas capture this guarded pointer and not c, because a widget can outlive the
    // controller; c is used only while building.
    QPointer<SendRemittanceTtFormController> ctl(c);
    QVBoxLayout *form = detailsColumn();

    // Two controls share a line, in reading order; a full-width part closes an open line.
    QWidget *pending = nullptr;
    // The first control waits in pending and the second one completes the pair, so customer and
    // agent share the first line. form is captured by reference, so after it is pointed at another
    // column below, the pairs go there.
    const auto add = [&](QWidget *w) {
        if (!pending) {
            pending = w;
            return;
        }
        form->addWidget(new OpsFieldPair(pending, w));
        pending = nullptr;
    };
    // Gives a control left without a partner a line of its own. Call it before adding something
    // full-width or changing the column, or the waiting control ends up after it.
    const auto flush = [&] {
        if (pending)
            form->addWidget(pending);
        pending = nullptr;
    };
    // A lookup select bound to one of the controller's setters.
    using Setter = void (SendRemittanceTtFormController::*)(std::optional<qint64>);
    // Starts with no items and no choice; renderOwn() supplies both through setLookup(). The
    // setter comes as a member pointer, so one helper serves all the selects.
    const auto select = [ctl](const QString &label, const char *name, Setter set, bool allowClear) {
        LookupSelect *chosen = rmLookupSelect(
            label, std::nullopt, {},
            [ctl, set](std::optional<qint64> id) {
                if (ctl)
                    (ctl.data()->*set)(id);
            },
            allowClear);
        chosen->setObjectName(QLatin1String(name));
        return chosen;
    };

    // The customer cannot be cleared, as validateOwnFields() demands one, whereas the agent is
    // optional and can be.
    add(m_customer = select(t.homeCustomer() + QStringLiteral(" *"), "customerSelect",
                            &SendRemittanceTtFormController::onCustomerChanged, false));
    add(m_agent = select(t.remAgent(), "agentSelect", &SendRemittanceTtFormController::onAgentChanged, true));
    for (const RemittTtTextField &spec : remittTtTextFields()) {
        const QByteArray key(spec.key);
        const SystemTextField::Options options =
            spec.leftToRight ? SystemTextField::Options::code() : SystemTextField::Options();
        // The field edits the controller's own text, so typed input reaches body() without a
        // setter.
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
            // These inserted controls depend on their key being in the table: without the
            // benefPhone row m_city would not be created, yet renderOwn() uses it. The same holds
            // for refrence and idCode.
            add(m_city = select(t.remCity(), "citySelect", &SendRemittanceTtFormController::setBenefCityId, true));
        } else if (key == "refrence") {
            add(m_nationality = select(t.remNationality(), "nationalitySelect",
                                       &SendRemittanceTtFormController::setNationality, true));
        } else if (key == "idCode") {
            // The document types have no names: the form shows their digits.
            m_idType = new SystemDropdown(
                t.remIdType(), QVariant(c->idType()), QVariantList{0, 1, 2},
                [ctl](const QVariant &v) {
                    if (ctl && v.isValid() && !v.isNull())
                        ctl->setIdType(v.toInt());
                },
                [](const QVariant &v) { return wholeNumberText(v.toInt()); });
            m_idType->setObjectName(QStringLiteral("idTypeDropdown"));
            add(m_idType);
        } else if (key == "vatTrnCode") {
            // The identity line takes the full width, so a control still waiting for a partner has
            // to be placed first.
            flush();
            addIdentityLine();
        } else if (key == "fundSource") {
            add(newVoucherDate());
        }
    }
    // Must come before form changes below, or the last waiting control would land in the column
    // after the voucher section.
    flush();

    addVoucherSection();
    // What follows the money block reads after it.
    form = afterColumn();
    form->addWidget(m_chargeCry = select(t.remChargeCry(), "chargeCrySelect",
                                         &SendRemittanceTtFormController::setChargeCry, false));
    // Gets the controller's values at build time; the target, currencies and customers can change
    // later, so renderOwn() passes them again.
    m_settlement = new RemittSettlementsSection(c->settlement(), c->currencies(), false, c->target(), c->cry(),
                                                c->customers(), !c->readOnly());
    form->addWidget(m_settlement);
    form->addWidget(m_isPayable = ttSwitch(t.remIsPayable(), "isPayableSwitch", c->isPayable(), [ctl](bool on) {
        if (ctl)
            ctl->setIsPayable(on);
    }));
    // The controller keeps a number, so it is compared with 1 to get the switch's state;
    // setIsOwner() turns the bool back into 1 or 0.
    form->addWidget(m_isOwner = ttSwitch(t.remIsOwner(), "isOwnerSwitch", c->isOwner() == 1, [ctl](bool on) {
        if (ctl)
            ctl->setIsOwner(on);
    }));
    form->addWidget(m_agentChanged =
                        ttSwitch(t.remAgentChanged(), "agentChangedSwitch", c->agentChanged(), [ctl](bool on) {
                            if (ctl)
                                ctl->setAgentChanged(on);
                        }));

    form->addWidget(new SystemSectionHeader(t.remAgentBuyVoucher()));
    auto *agentBuyAmount = rmTextField(t.homeAmount(), c->agentBuyAmount(), RmFieldKind::remitNumber);
    agentBuyAmount->setObjectName(QStringLiteral("agentBuyAmountField"));
    // From here on add() pairs the controls in the later column: amount with sign, rate with
    // currency, and so on.
    add(agentBuyAmount);
    add(m_agentBuySign = ttSignDropdown(t.remSign(), c->agentBuySign(), [ctl](int sign) {
        if (ctl)
            ctl->setAgentBuySign(sign);
    }));
    m_agentBuySign->setObjectName(QStringLiteral("agentBuySignDropdown"));
    add(rmTextField(t.homeRate(), c->agentBuyRate(), RmFieldKind::remitNumber));
    add(m_agentBuyCry = select(t.homeCurrency(), "agentBuyCrySelect", &SendRemittanceTtFormController::setAgentBuyCry,
                               false));
    add(m_agentBuyAgainstCry = select(t.homeAgainstCurrency(), "agentBuyAgainstCrySelect",
                                      &SendRemittanceTtFormController::setAgentBuyAgainstCry, false));
    add(rmTextField(t.remAgainstBaseRate(), c->agentBuyAgainstBaseRate(), RmFieldKind::remitNumber));
    add(rmTextField(t.remCharge(), c->agentBuyCharge(), RmFieldKind::remitNumber));
    add(m_agentBuyChargeCry = select(t.remCharge() + QStringLiteral(" / ") + t.homeCurrency(), "agentBuyChargeCrySelect",
                                     &SendRemittanceTtFormController::setAgentBuyChargeCry, false));
    // The eight agent buy controls make four full pairs, so nothing is waiting now; the call
    // matters once their number becomes odd.
    flush();
}

// Tests the controller first, as it may already be gone when the banners are asked for.
QStringList SendRemittanceTtFormPage::ownBanners() const
{
    if (m_controller && m_controller->paid())
        return {AppLocalizations::of().remPaidBanner()};
    return {};
}

// Writes the state into each control that has no TextController behind it. List and choice are
// passed together, so a lookup that arrives after the build still shows the id chosen earlier.
void SendRemittanceTtFormPage::renderOwn()
{
    SendRemittanceTtFormController *c = m_controller;
    m_customer->setLookup(c->customers(), c->aid());
    m_agent->setLookup(c->agents(), c->agentAid());
    m_city->setLookup(c->cities(), c->benefCityId());
    m_nationality->setLookup(c->countries(), c->nationality());
    m_idType->setValue(QVariant(c->idType()));
    // A currency of its own shows the voucher's while it is not chosen.
    m_chargeCry->setLookup(c->currencies(), c->chargeCry() ? c->chargeCry() : c->againstCry());
    // The target moves with amount, rate, charge and commission, so the settlement section needs
    // it afresh on each render, together with whether it may be edited.
    m_settlement->setContext(c->currencies(), c->target(), c->cry(), c->customers(), !c->readOnly());
    m_isPayable->setValue(c->isPayable());
    m_isOwner->setValue(c->isOwner() == 1);
    m_agentChanged->setValue(c->agentChanged());
    renderAgentBuy();
}

void SendRemittanceTtFormPage::renderAgentBuy()
{
    SendRemittanceTtFormController *c = m_controller;
    // Each currency shows the voucher's while its own is not chosen.
    const auto orVoucher = [](std::optional<qint64> id, std::optional<qint64> fallback) { return id ? id : fallback; };
    m_agentBuySign->setValue(QVariant(c->agentBuySign()));
    // The fallback is for display only: the controller's own value stays empty until the user
    // picks a currency or a default is set.
    m_agentBuyCry->setLookup(c->currencies(), orVoucher(c->agentBuyCry(), c->cry()));
    m_agentBuyAgainstCry->setLookup(c->currencies(), orVoucher(c->agentBuyAgainstCry(), c->againstCry()));
    m_agentBuyChargeCry->setLookup(c->currencies(), orVoucher(c->agentBuyChargeCry(), c->cry()));
}
