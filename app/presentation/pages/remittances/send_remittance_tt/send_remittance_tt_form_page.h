/*
 * Declares the TT voucher page, which builds on RmVoucherPage and fills in its buildOwn, renderOwn
 * and ownBanners hooks. The widgets are kept as plain pointers, and the const getters hand several
 * of them out to callers without passing on ownership.
 */
#pragma once

#include "presentation/pages/remittances/common/rm_voucher_page.h"

#include <QHash>

class LookupSelect;
class QToolButton;
class RemittSettlementsSection;
class SendRemittanceTtFormController;
class SystemDateField;
class SystemDropdown;
class SystemSwitchTile;
class SystemTextField;

// The TT voucher: shows its controller's state and forwards the user's
// actions.
class SendRemittanceTtFormPage : public RmVoucherPage
{
    Q_OBJECT
public:
    explicit SendRemittanceTtFormPage(SendRemittanceTtFormController *controller, QWidget *parent = nullptr);

    // Typed access to the controller kept in m_controller.
    SendRemittanceTtFormController *controller() const;
    // The field of one of the voucher's texts, by its key.
    SystemTextField *textField(const char *key) const { return m_fields.value(QByteArray(key)); }
    QToolButton *purposeButton() const { return m_purpose; }
    QToolButton *originButton() const { return m_origin; }
    LookupSelect *customerSelect() const { return m_customer; }
    LookupSelect *agentSelect() const { return m_agent; }
    RemittSettlementsSection *settlementSection() const { return m_settlement; }

private:
    void buildOwn() override;
    void renderOwn() override;
    QStringList ownBanners() const override;
    void renderAgentBuy();

    // A QPointer turns null when the controller is destroyed, so test it before use.
    QPointer<SendRemittanceTtFormController> m_controller;
    // Keyed by QByteArray so that a lookup compares the text of the key and not the address of the
    // C string. An unknown key gives a null field.
    QHash<QByteArray, SystemTextField *> m_fields;
    // The widget pointers start out null, so a getter called before its widget is assigned returns
    // null.
    QToolButton *m_purpose = nullptr;
    QToolButton *m_origin = nullptr;
    LookupSelect *m_customer = nullptr;
    LookupSelect *m_agent = nullptr;
    LookupSelect *m_city = nullptr;
    LookupSelect *m_nationality = nullptr;
    SystemDropdown *m_idType = nullptr;
    LookupSelect *m_chargeCry = nullptr;
    RemittSettlementsSection *m_settlement = nullptr;
    SystemSwitchTile *m_isPayable = nullptr;
    SystemSwitchTile *m_isOwner = nullptr;
    SystemSwitchTile *m_agentChanged = nullptr;
    SystemDropdown *m_agentBuySign = nullptr;
    LookupSelect *m_agentBuyCry = nullptr;
    LookupSelect *m_agentBuyAgainstCry = nullptr;
    LookupSelect *m_agentBuyChargeCry = nullptr;
};
