/*
 * Checks which cash account CashAccountResolver picks from a list and how the picked id is kept in
 * the settings store. The resolve table needs no store; the two persistence tests look into the
 * fake store that init() registers in getIt before each test, so it must be in place before the
 * resolver is called.
 */
#include "core/container/get_it.h"
#include "fake_plugins.h"
#include "task_wait.h"
#include "utils/cash_account_resolver.h"

#include <QCoro/QCoroTask>
#include <QtTest>

namespace {
CashAccountDto cash(int aid, const QString &name, std::optional<QString> displayName = std::nullopt)
{
    CashAccountDto a;
    a.aid = aid;
    a.name = name;
    a.displayName = std::move(displayName);
    return a;
}
} // namespace

using Cashes = QList<CashAccountDto>;

class TstCashAccountResolver : public QObject
{
    Q_OBJECT
private:
    std::shared_ptr<FakeSettingsStore> m_store;

private slots:
    void init()
    {
        // Drops the registration left by the test before, so each test starts with an empty store.
        getIt.reset();
        m_store = std::make_shared<FakeSettingsStore>();
        getIt.registerSingleton<SettingsStorePlugin>(m_store);
    }
    void cleanupTestCase() { getIt.reset(); }

    // An account naming IRR, TMN or the Persian words for them wins over earlier ones; otherwise
    // the first positive id is taken. A chosen of 0 means that no account is expected.
    void resolve_data()
    {
        QTest::addColumn<Cashes>("cashes");
        QTest::addColumn<int>("chosen");
        QTest::newRow("no accounts") << Cashes{} << 0;
        QTest::newRow("irr by upper-casing") << Cashes{cash(7, "Cash USD"), cash(9, "Cash irr")} << 9;
        QTest::newRow("tmn") << Cashes{cash(3, "EUR box"), cash(5, "Main TMN")} << 5;
        QTest::newRow("first with an id") << Cashes{cash(0, "USD"), cash(4, "EUR")} << 4;
        QTest::newRow("toman without id, none other") << Cashes{cash(0, "TMN cash")} << 0;
        QTest::newRow("toman without id falls to next with id") << Cashes{cash(0, "TMN"), cash(6, "USD")} << 6;
        QTest::newRow("display name in persian") << Cashes{cash(2, "Box A"), cash(8, "Box B", QStringLiteral("صندوق تومان"))} << 8;
        QTest::newRow("name rial in persian") << Cashes{cash(2, "Box A"), cash(11, QStringLiteral("ریال"))} << 11;
        QTest::newRow("negative ids skipped") << Cashes{cash(-1, "IRR"), cash(12, "USD")} << 12;
    }

    void resolve()
    {
        QFETCH(Cashes, cashes);
        QFETCH(int, chosen);
        const auto account = CashAccountResolver::resolve(cashes);
        QCOMPARE(account.has_value(), chosen != 0);
        if (account)
            QCOMPARE(account->aid, chosen);
    }

    void persistStoresOrRemoves()
    {
        UserProfileDto profile;
        profile.cashes = {cash(7, "Cash USD"), cash(9, "Cash irr")};
        const auto stored = task_wait::waitFor(CashAccountResolver::persistFromProfile(profile));
        QCOMPARE(stored, std::optional<int>(9));
        QCOMPARE(m_store->value(QStringLiteral("toman_cash_aid")).toInt(), 9);

        // The key still holds 9 here, so this pass shows that finding no account removes the old
        // id and does not just skip the write.
        profile.cashes = {cash(0, "TMN")};
        QCOMPARE(task_wait::waitFor(CashAccountResolver::persistFromProfile(profile)), std::optional<int>());
        QVERIFY(!m_store->contains(QStringLiteral("toman_cash_aid")));
    }

    void clearRemovesKey()
    {
        m_store->setValue(QStringLiteral("toman_cash_aid"), 5);
        task_wait::waitFor(CashAccountResolver::clear());
        QVERIFY(!m_store->contains(QStringLiteral("toman_cash_aid")));
    }
};

// No widget is made, so a core application is enough.
QTEST_GUILESS_MAIN(TstCashAccountResolver)
#include "tst_cash_account_resolver.moc"
