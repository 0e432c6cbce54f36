#pragma once

// Rights given key by key. A test names the levels it means; every other
// action of a known key answers its default level, and a key that no
// permission table of the product names fails the test: a misspelt key would
// otherwise read as allowed and pass unseen. Header-only, as app_routes.h.

#include "presentation/pages/shell/home/home_menu_catalog.h"
#include "presentation/pages/shell/ops_hub/ops_hub_page.h"
#include "presentation/pages/shell/profile/system_menu_catalog.h"
#include "presentation/shared/register/voucher_types.h"
#include "presentation/widgets/page/permission_gate.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QTest>

#include <memory>

class PermissionTable
{
public:
    // The keys of the menus, the hubs and the voucher types, and the write
    // keys of the administration pages and the orders, which no menu names.
    static const QSet<QString> &knownKeys()
    {
        static const QSet<QString> keys = [] {
            QSet<QString> out{QStringLiteral("branchUsers"),   QStringLiteral("branchSettings"),
                              QStringLiteral("companyProfile"), QStringLiteral("backupFile"),
                              QStringLiteral("hiddenAccounts"), QStringLiteral("currencies"),
                              QStringLiteral("norvaltRateCenter"), QStringLiteral("tradingViewRates"),
                              QStringLiteral("fiscalYear"),     QStringLiteral("accountEntryDocument"),
                              QStringLiteral("countriesAndCities"), QStringLiteral("paymentOrders"),
                              QStringLiteral("receiveOrders")};
            for (const HomeMenuSection &section : HomeMenuCatalog::allSections()) {
                for (const HomeMenuItem &item : section.items) {
                    if (item.permissionKey)
                        out.insert(*item.permissionKey);
                }
            }
            for (const SystemMenuSection &section : SystemMenuCatalog::allSections()) {
                for (const SystemMenuItem &item : section.items) {
                    if (item.permissionKey)
                        out.insert(*item.permissionKey);
                }
            }
            for (const auto &actions : {OpsHubPage::cashChequeActions(), OpsHubPage::bankOperationsActions(),
                                        OpsHubPage::receivePaymentOrdersActions()}) {
                for (const OpsHubAction &action : actions) {
                    if (!action.permissionKey.isEmpty())
                        out.insert(action.permissionKey);
                }
            }
            for (const VoucherType &type : VoucherTypes::all())
                out.insert(type.permission);
            out.remove(QString());
            return out;
        }();
        return keys;
    }

    // Every known key at `level`, but the pairs given.
    static PermissionTable all(int level) { return PermissionTable(level); }
    // Everything allowed but this one action of this key, at `level`.
    static PermissionTable allBut(const QString &resource, const QString &action, int level = 2)
    {
        return PermissionTable(0).with(resource, action, level);
    }
    // Everything hidden but this one action of this key.
    static PermissionTable only(const QString &resource, const QString &action)
    {
        return PermissionTable(2).with(resource, action, 0);
    }

    PermissionTable &with(const QString &resource, const QString &action, int level)
    {
        m_state->levels.insert(resource + QLatin1Char('/') + action, level);
        return *this;
    }

    // Answers the permission gates from this table until the next install or
    // PermissionGate::setLevelLookup({}).
    void install() const
    {
        const std::shared_ptr<State> state = m_state;
        PermissionGate::setLevelLookup([state](const QString &resource, const QString &action) {
            state->asked.insert(resource + QLatin1Char('/') + action);
            // A gate built before its form knows its key (rebuilt once it does).
            if (resource.isEmpty())
                return state->otherwise;
            if (!knownKeys().contains(resource)) {
                if (!state->unknown.contains(resource)) {
                    state->unknown << resource;
                    QTest::qFail(qPrintable(QStringLiteral("the permission key \"%1\" (action \"%2\") is no known key")
                                                .arg(resource, action)),
                                 __FILE__, __LINE__);
                }
                return 2;
            }
            return state->levels.value(resource + QLatin1Char('/') + action, state->otherwise);
        });
    }

    // The keys asked that no table names, and whether resource/action was asked.
    QStringList unknownKeys() const { return m_state->unknown; }
    bool wasAsked(const QString &resource, const QString &action) const
    {
        return m_state->asked.contains(resource + QLatin1Char('/') + action);
    }

private:
    struct State
    {
        int otherwise = 0;
        QHash<QString, int> levels;
        QSet<QString> asked;
        QStringList unknown;
    };
    explicit PermissionTable(int otherwise)
        : m_state(std::make_shared<State>())
    {
        m_state->otherwise = otherwise;
    }
    std::shared_ptr<State> m_state;
};
