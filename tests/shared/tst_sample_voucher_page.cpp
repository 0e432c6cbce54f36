// A small voucher page built the way the voucher forms are: the frame bar on
// top, an account select with its balance rail and a save bar, run against
// the fake server.

#include "core/async/busy_lease.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/banks/banks_account_balance_rail.h"
#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/shared/voucher/document_registrant_chip.h"
#include "presentation/shared/voucher/voucher_attachments_sheet.h"
#include "presentation/shared/voucher/voucher_search_sheet.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/sheets/search_select_sheet.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// The fake routes below repeat this value: /document-creators/5/15 and the RegType=5 check on
// /cdn/list both stop matching if it changes.
constexpr int kRegType = 5;

// Holds the voucher on screen; the page only shows it.
class SampleVoucherController : public QObject
{
    Q_OBJECT
public:
    // Shared with the frame bar by pointer, so text typed there is what load() reads, and a number
    // set by save() reaches the field.
    TextController number;
    bool loading = false;
    // save() passes this to BusyLease and nothing else in the controller writes it; render() reads
    // it for the button's busy state.
    bool saving = false;
    bool readOnly = false;
    // Empty until a load or a save has given the voucher an id, and again after reset().
    std::optional<qint64> currentId;
    int attachmentCount = 0;
    // 0 means no account is chosen; render() turns it into an empty select and an empty rail.
    qint64 accountId = 0;

    // Loads the voucher whose number stands in the field, not the one in currentId. A failed reply
    // leaves the voucher shown before as it was and only ends the loading state.
    QCoro::Task<void> load()
    {
        // The controller may be deleted while the request is out, so the coroutine must test this
        // pointer after the await before it touches a member.
        QPointer<SampleVoucherController> self(this);
        // Text that yields no number ends here, before loading is set or a request is sent.
        const std::optional<qint64> id = systemInt(number.text().trimmed());
        if (!id)
            co_return;
        loading = true;
        emit changed();
        // Held in a local so that the repository lives in the coroutine frame for as long as the
        // request is awaited.
        const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
        const QString path = ApiEndpoints::receiveCashById(*id);
        const ApiResult<QVariant> result = co_await repository->get(path);
        if (!self)
            co_return;
        loading = false;
        if (result.isSuccess()) {
            const QVariantMap body = repository->asMap(result.value());
            currentId = systemInt(body.value(QStringLiteral("id")));
            attachmentCount = int(systemInt(body.value(QStringLiteral("attachmentCount"))).value_or(0));
            accountId = systemInt(body.value(QStringLiteral("creditAid"))).value_or(0);
            // A loaded voucher is locked until Edit is pressed. A reply that lands after the
            // unlock locks it again and overwrites accountId too.
            readOnly = true;
        }
        emit changed();
    }

    // Clears the voucher's state but not the number text, which is left to the frame bar.
    void reset()
    {
        currentId.reset();
        attachmentCount = 0;
        accountId = 0;
        readOnly = false;
        emit changed();
    }

    // Posts the chosen account as a new voucher and takes over the id from the reply. A failure
    // changes neither the id, the number nor the lock, so the user's choice stays on screen.
    QCoro::Task<void> save()
    {
        QPointer<SampleVoucherController> self(this);
        // Without a lease a save is already running, and this call returns before it posts. The
        // callback is the only place save() emits changed(), so the page learns of the busy state
        // through it.
        auto lease = BusyLease::take(this, saving, [this] { emit changed(); });
        if (!lease)
            co_return;
        const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
        const QString path = QStringLiteral("/receive-cashes");
        const QVariantMap body{{QStringLiteral("brid"), ServerConnection::brid()},
                               {QStringLiteral("creditAid"), accountId}};
        const ApiResult<QVariant> result = co_await repository->post(path, body);
        if (!self || result.isFailure())
            co_return;
        currentId = systemInt(repository->asMap(result.value()).value(QStringLiteral("id")));
        // Puts the new id in the number field, so a later load() asks for the saved voucher: a
        // reply of id 22 leaves "22" there.
        number.setText(QString::number(currentId.value_or(0)));
        readOnly = true;
    }

signals:
    void changed();
};

// Keeps no voucher state of its own: its handlers change the controller, the controller emits
// changed(), and render() brings every widget up to date from it. The controller is held by raw
// pointer and must outlive the page.
class SampleVoucherPage : public QWidget
{
    Q_OBJECT
public:
    explicit SampleVoucherPage(SampleVoucherController *controller, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_controller(controller)
    {
        auto *column = new QVBoxLayout(this);
        bar = new VoucherFrameBar(barParams(), this);
        column->addWidget(bar);
        // The select gets a layout of its own because render() replaces it each time; the slot
        // keeps its place between the bar and the rail.
        m_accountSlot = new QVBoxLayout;
        column->addLayout(m_accountSlot);
        rail = new BanksAccountBalanceRail({}, this);
        column->addWidget(rail);
        save = new CustomButton(ButtonType::greenFill, QStringLiteral("Save"),
                                [this] { fireAndForget(m_controller->save()); });
        column->addWidget(save);
        column->addStretch(1);
        connect(controller, &SampleVoucherController::changed, this, &SampleVoucherPage::render);
        // Builds the first select, so account is set once the constructor returns. The slot, the
        // rail and the save button must exist by now, since render() uses them all.
        render();
    }

    VoucherFrameBar *bar;
    SystemSearchSelect *account = nullptr;
    BanksAccountBalanceRail *rail;
    CustomButton *save;

private:
    // loading, currentId, readOnly and attachmentCount are copied as they stand now, so the bar
    // shows a change only after render() hands it fresh params.
    VoucherFrameBarParams barParams()
    {
        VoucherFrameBarParams p;
        p.numberController = &m_controller->number;
        p.onLoad = [this] { fireAndForget(m_controller->load()); };
        p.onNew = [this] { m_controller->reset(); };
        p.regType = kRegType;
        p.loading = m_controller->loading;
        p.currentId = m_controller->currentId;
        p.readOnly = m_controller->readOnly;
        p.onEditUnlock = [this] {
            m_controller->readOnly = false;
            emit m_controller->changed();
        };
        p.attachmentCount = m_controller->attachmentCount;
        p.permissionKey = QStringLiteral("receiveCash");
        // Loading again fetches the new attachment count. An unsaved voucher has no id and nothing
        // to fetch, so it is skipped.
        p.onAttachmentsChanged = [this] {
            if (m_controller->currentId.value_or(0) > 0)
                fireAndForget(m_controller->load());
        };
        return p;
    }

    void render()
    {
        bar->setParams(barParams());
        // The select may be the one whose choice led here.
        if (account) {
            // This can run inside the old select's own callback, through accountId and changed(),
            // so deleting it at once would destroy an object still in use. Hiding it first keeps
            // two selects from showing until the event loop deletes it.
            account->hide();
            account->deleteLater();
        }
        const QVariantList items{1001, 1002};
        account = new SystemSearchSelect(
            QStringLiteral("Account"), m_controller->accountId > 0 ? QVariant(m_controller->accountId) : QVariant(),
            items, [](const QVariant &v) { return QStringLiteral("Account %1").arg(v.toLongLong()); },
            [this](const std::optional<QVariant> &v) {
                // A cleared choice becomes 0, the same value reset() uses. Emitting changed() then
                // runs render(), which replaces this very select and points the rail at the new
                // account.
                m_controller->accountId = v ? v->toLongLong() : 0;
                emit m_controller->changed();
            },
            {.enabled = !m_controller->readOnly});
        m_accountSlot->addWidget(account);
        const qint64 aId = m_controller->accountId;
        // The rail gets no account for 0, so New empties the balance as well.
        rail->setAccount(aId > 0 ? std::optional<qint64>(aId) : std::nullopt,
                         QStringLiteral("Account %1").arg(aId));
        save->setBusy(m_controller->saving);
        save->button()->setEnabled(!m_controller->readOnly);
    }

    SampleVoucherController *m_controller;
    QVBoxLayout *m_accountSlot;
};

// The count is sent as attachment_count while load() reads attachmentCount, so the badge checks
// also depend on keys being converted on the way. The account is 1001 in every voucher.
QJsonObject voucher(int id, int attachments)
{
    return QJsonObject{{"id", id}, {"attachment_count", attachments}, {"creditAid", 1001}};
}
} // namespace

class TstSampleVoucherPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Fixes the default locale so that texts formatted with it don't vary with the machine.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        m_app = std::make_unique<TestApp>();
        m_app->signIn();
        m_root.resize(1000, 800);
        new QVBoxLayout(&m_root);
        m_root.show();
        // Must come before the test body, which attaches a spy to the host's instance.
        Utils::installSnackBarHost(&m_root);
    }
    void cleanupTestCase() { m_app.reset(); }

    void voucherPageWorksAgainstTheServer();

private:
    std::unique_ptr<TestApp> m_app;
    // A widget can be a member here because QTEST_MAIN creates the QApplication before the test
    // object.
    QWidget m_root;
};

void TstSampleVoucherPage::voucherPageWorksAgainstTheServer()
{
    FakeServer &server = m_app->server;
    server.setRoute("GET", api(QStringLiteral("/receive-cashes/15")), FakeReply::json(voucher(15, 2)));
    server.setRoute("GET", api(QStringLiteral("/receive-cashes/16")), FakeReply::json(voucher(16, 0)));
    server.setRoute("GET", api(QStringLiteral("/receive-cashes/21")), FakeReply::json(voucher(21, 1)));
    server.setRoute("GET", api(QStringLiteral("/document-creators/5/15")), FakeReply::json(QJsonObject{{"userName", "Sara"}}));
    server.setRoute("GET", api(QStringLiteral("/document-creators/5/16")), FakeReply::json(QJsonObject{{"userName", "Omid"}}));
    server.setRoute("GET", api(QStringLiteral("/document-creators/5/21")), FakeReply::json(QJsonObject{{"userName", "Lale"}}));
    server.setRoute("POST", api(QStringLiteral("/vouchers/navigate/next")), FakeReply::json(QJsonObject{{"id", 16}}));
    server.setRoute("GET", api(QStringLiteral("/vouchers/find")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 21}, {"date", "2024-02-03"}, {"amount", 75}}}));
    server.setRoute("GET", api(QStringLiteral("/cdn/list")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", "f1"}, {"name", "slip.jpg"}}}));
    server.setRoute("POST", api(QStringLiteral("/receive-cashes")), FakeReply::json(QJsonObject{{"id", 22}}));
    server.setRoute("GET", api(QStringLiteral("/currencies")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 1}, {"symbol", "USD"}, {"roundTo", 2}}}));
    server.setRoute("GET", api(QStringLiteral("/branches/3/full")), FakeReply::json(QJsonObject{{"id", 3}}));
    // Each account has its own balance, so the rail shows which one it read.
    server.setHandler([](const RecordedRequest &r) -> std::optional<FakeReply> {
        // Other paths get no answer from this handler and are left to the fixed routes above.
        if (r.path != QLatin1String("/api/v1/trans/search/account-balance"))
            return std::nullopt;
        const int aId = r.json().toObject().value(QStringLiteral("aId")).toInt();
        return FakeReply::json(QJsonArray{QJsonObject{
            {"balances", QJsonArray{QJsonObject{{"currencyId", 1}, {"amount", aId == 1001 ? 150 : -75}}}}}});
    });
    // An empty string stands for a rail without rows yet, so QTRY_COMPARE can go on polling where
    // first() on an empty list would not be allowed.
    const auto shownBalance = [](BanksAccountBalanceRail *rail) {
        const QList<BalanceRowData> rows = rail->drawnRows();
        return rows.isEmpty() ? QString() : rows.first().amountText();
    };

    SampleVoucherController controller;
    auto *page = new SampleVoucherPage(&controller, &m_root);
    m_root.layout()->addWidget(page);
    page->show();
    VoucherFrameBar *bar = page->bar;
    QSignalSpy snacks(SnackBarHost::instance(), &SnackBarHost::shown);

    // Load by number.
    QTest::keyClicks(bar->numberField()->lineEdit(), QStringLiteral("15"));
    QTest::keyClick(bar->numberField()->lineEdit(), Qt::Key_Return);
    // load() sets currentId and emits changed() without suspending in between, so once 15 is seen
    // the page is already rendered and plain checks will do. The registrant and the balance come
    // from requests of their own and need QTRY.
    QTRY_COMPARE(controller.currentId, std::optional<qint64>(15));
    QVERIFY(bar->loadButton()->isVisible());
    QVERIFY(bar->readOnlyHint()->isVisible());
    QVERIFY(bar->editButton()->isVisible());
    QCOMPARE(bar->attachmentsBadge()->text(), QStringLiteral("2"));
    QVERIFY(bar->currentIdLine()->text().contains(QStringLiteral(": 15")));
    QTRY_COMPARE(bar->registrantChip()->registrant().value_or(QString()), QStringLiteral("Sara"));
    QVERIFY(!page->save->button()->isEnabled());
    QVERIFY(page->account->valueLabel()->text().contains(QStringLiteral("Account 1001")));
    QTRY_COMPARE(shownBalance(page->rail), QStringLiteral("150"));

    // Next.
    QTest::mouseClick(bar->nextButton(), Qt::LeftButton);
    // The navigate reply carries only an id. Since currentId takes its value from load(), reaching
    // 16 shows that the bar also loaded that voucher.
    QTRY_COMPARE(controller.currentId, std::optional<qint64>(16));
    QCOMPARE(server.requests("POST", api(QStringLiteral("/vouchers/navigate/next"))).first().json().toObject()
                 .value("currentId").toInt(),
             15);
    QVERIFY(!bar->attachmentsBadge()->isVisible());
    QTRY_COMPARE(bar->registrantChip()->registrant().value_or(QString()), QStringLiteral("Omid"));

    // Search and pick.
    QTest::mouseClick(bar->searchButton(), Qt::LeftButton);
    auto *search = sheet_test::waitFor<VoucherSearchSheet>();
    QVERIFY(search);
    QTRY_COMPARE(search->listArea()->cards()->rowCount(), 1);
    QCOMPARE(search->listArea()->cards()->card(0).subtitle, QStringLiteral("2024-02-03 \u00B7 75"));
    sheet_test::tapRow(search->listArea(), 0);
    QTRY_COMPARE(controller.currentId, std::optional<qint64>(21));
    QCOMPARE(bar->numberField()->lineEdit()->text(), QStringLiteral("21"));
    QCOMPARE(bar->attachmentsBadge()->text(), QStringLiteral("1"));

    // Attachments: listed for this voucher; closing reloads the voucher.
    const int loadsBefore = server.count("GET", api(QStringLiteral("/receive-cashes/21")));
    QTest::mouseClick(bar->attachmentsButton(), Qt::LeftButton);
    auto *attachments = sheet_test::waitFor<VoucherAttachmentsSheet>();
    QVERIFY(attachments);
    QCOMPARE(attachments->listArea()->cards()->card(0).title, QStringLiteral("slip.jpg"));
    const QUrlQuery q = server.requests("GET", api(QStringLiteral("/cdn/list"))).first().query;
    QCOMPARE(q.queryItemValue("RegType"), QStringLiteral("5"));
    QCOMPARE(q.queryItemValue("RegId"), QStringLiteral("21"));
    QTest::keyClick(attachments, Qt::Key_Escape);
    QTRY_COMPARE(server.count("GET", api(QStringLiteral("/receive-cashes/21"))), loadsBefore + 1);
    // Its answer lands before the edit below, not over it.
    QTRY_VERIFY(!controller.loading);

    // Edit, choose another account and save once, however often pressed.
    QTest::mouseClick(bar->editButton(), Qt::LeftButton);
    QVERIFY(!bar->readOnlyHint()->isVisible());
    QVERIFY(page->save->button()->isEnabled());
    // Read from the page anew, since each render has put another select in place of the last.
    SearchSelectSheet *accounts = page->account->openSheet();
    QVERIFY(accounts);
    QTRY_VERIFY(accounts->isVisible());
    // visualItemRect gives viewport coordinates, so the click goes to the viewport. Row 1 is
    // account 1002, the second of the select's items.
    QTest::mouseClick(accounts->list()->viewport(), Qt::LeftButton, {},
                      accounts->list()->visualItemRect(accounts->list()->item(1)).center());
    QTRY_COMPARE(controller.accountId, qint64(1002));
    // The fake answers -75 for 1002; the row's amount text carries no sign.
    QTRY_COMPARE(shownBalance(page->rail), QStringLiteral("75"));
    server.setRoute("POST", api(QStringLiteral("/receive-cashes")), FakeReply::json(QJsonObject{{"id", 22}}));
    // Holding the reply keeps the save unfinished for as long as the test needs, so the repeated
    // presses are sure to fall within it.
    FakeHold saving = server.hold("POST", api(QStringLiteral("/receive-cashes")));
    QTest::mouseClick(page->save->button(), Qt::LeftButton);
    QTest::mouseClick(page->save->button(), Qt::LeftButton);
    QTRY_COMPARE(saving.caught(), 1);
    // Pressed again while the save is still out.
    QTest::mouseClick(page->save->button(), Qt::LeftButton);
    saving.release();
    QTRY_COMPARE(controller.currentId, std::optional<qint64>(22));
    QCOMPARE(server.count("POST", api(QStringLiteral("/receive-cashes"))), 1);
    // Compares the whole body, so a further key would fail too: the branch is 3 and the account is
    // the one chosen after Edit, not the loaded 1001.
    QCOMPARE(server.requests("POST", api(QStringLiteral("/receive-cashes"))).first().json().toObject(),
             (QJsonObject{{"brid", 3}, {"creditAid", 1002}}));

    // New clears the frame.
    QTest::mouseClick(bar->newButton(), Qt::LeftButton);
    // New runs without a request, so its effects are checked at once.
    QCOMPARE(bar->numberField()->lineEdit()->text(), QString());
    QVERIFY(!bar->currentIdLine()->isVisible());
    QVERIFY(!bar->registrantChip()->isVisible());
    QVERIFY(!page->rail->controller()->balance());
    // The spy has watched since before the first load, so no step of the whole run may have shown
    // a snack bar.
    QCOMPARE(snacks.size(), 0);
    // The page goes before the controller, which leaves scope at the end of this function while
    // the page's handlers still point to it.
    delete page;
    server.setHandler({});
}

QTEST_MAIN(TstSampleVoucherPage)
#include "tst_sample_voucher_page.moc"
