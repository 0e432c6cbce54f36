/*
 * Drives the settlements section and its editor sheet as a user would, with clicks and key
 * presses, against a fake server. A test fills the shared detail, opens the section on it, then
 * opens the sheet, whose edits go to a working copy. The tests check that this copy reaches the
 * detail only through the save button, that each tab accepts only complete lines, and that widgets
 * are kept, not rebuilt, when data changes. Opening and closing the sheet are asynchronous, so
 * tests wait for the loaded state first, and cleanup waits for the sheet to be gone before
 * anything it uses is torn down.
 */
#include "app_language.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/remittances/remittance_ops_forms.h"
#include "presentation/shared/remittances/remittance_settlements.h"
#include "presentation/shared/remittances/remittance_settlements_section.h"
#include "presentation/shared/remittances/remittance_settlements_sheet.h"
#include "presentation/shared/remittances/rm_card.h"
#include "presentation/shared/money/figure_label.h"
#include "presentation/widgets/sheets/search_select_sheet.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "test_app.h"

#include <QApplication>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace {
FakeReply jsonReply(const char *json)
{
    return FakeReply::raw(json, 200, "application/json");
}

// The ids tie in with the fake server and the lines: 1 and 2 are what a line holds under "cry" and
// what the bank request sends as cryId.
const QList<LookupItem> kCurrencies{{1, "USD"}, {2, "EUR"}};
const QList<LookupItem> kAccounts{{50, "Ali"}, {51, "Reza"}};

// The visible field of the current page of the sheet with that object name.
template<typename T>
T *field(RemittSettlementsSheet *sheet, const char *name)
{
    // Searches only the current tab, because names such as amountField recur on several tabs. Call
    // selectTab first; a name not on that page gives null.
    QWidget *page = sheet->page(sheet->currentTab());
    auto *form = page->findChild<RemittOpsForm *>();
    return form->fields()->findChild<T *>(QLatin1String(name));
}

void typeInto(RemittSettlementsSheet *sheet, const char *name, const QString &text)
{
    // The name belongs to the composite field, and the line edit is somewhere inside it. A failed
    // check here marks the test as failed but leaves only this helper, so the caller runs on.
    QWidget *holder = field<QWidget>(sheet, name);
    QVERIFY2(holder, name);
    auto *edit = holder->findChild<QLineEdit *>();
    QVERIFY2(edit, name);
    // Key clicks insert into the text already there, so 60 typed after 0 would otherwise read 060.
    edit->clear();
    QTest::keyClicks(edit, text);
}

// Chooses the item labelled label in the select with that name, through its sheet.
void choose(RemittSettlementsSheet *sheet, const char *name, const QString &label)
{
    auto *select = field<SystemSearchSelect>(sheet, name);
    QVERIFY2(select, name);
    SearchSelectSheet *picker = select->openSheet();
    QVERIFY(picker);
    // The label must be the item's whole text, for example "Dollar bank · D-1", and must occur
    // once, or the click could land on another entry.
    const QList<QListWidgetItem *> found = picker->list()->findItems(label, Qt::MatchExactly);
    QVERIFY2(found.size() == 1, qPrintable(label));
    QListWidget *list = picker->list();
    // An item view takes mouse events on its viewport, and visualItemRect gives its rectangle in
    // the viewport's coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    // The picker closes with a delay; waiting here keeps it from taking the caller's next clicks
    // or keys.
    QTRY_VERIFY(!picker->isVisible());
}

// Gives each line as "title | subtitle", for example "300 USD | #70". The tab is named by the
// caller and need not be the current one.
QStringList lineTitles(RemittSettlementsSheet *sheet, RemittSettleTab tab)
{
    QStringList out;
    // The check inside uses isHidden, which is true only for a widget hidden itself; isVisible
    // would also turn false merely because an ancestor, such as another tab's page, is not shown.
    for (RmCard *card : sheet->page(tab)->findChildren<RmCard *>(QStringLiteral("settleLineCard"))) {
        // Replaced lists are hidden before they go.
        if (!card->parentWidget()->isHidden())
            out << card->titleLabel()->text() + QStringLiteral(" | ")
                       + (card->subtitleLabel() ? card->subtitleLabel()->text() : QString());
    }
    return out;
}
} // namespace

// Lets the optional target be a test data column. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::optional<double>)

class TestSettlementsEditor : public QObject
{
    Q_OBJECT
private slots:
    // English numbers and texts, as the program sets them, whatever the machine's locale.
    void initTestCase() { app_language::use(QStringLiteral("en")); }
    // Runs before every test and every data row, so each starts with a fresh server, window and
    // empty detail.
    void init()
    {
        app = std::make_unique<TestApp>();
        app->signIn();
        // Lines refer to a cash box by its aid: choosing "Safe" must store 12.
        app->server.setRoute("GET", api("/cashes"), jsonReply(R"([{"aid":11,"name":"Drawer"},{"aid":12,"name":"Safe"}])"));
        app->server.setRoute("GET", api("/local-banks"), jsonReply(R"([{"id":30,"name":"Melli"}])"));
        // Answers only the bank request, by its currency: cryId 2 gets the euro account, any other
        // value the dollar account. The two differ in aid, 22 and 21, which lets a test tell which
        // reply the editor holds.
        app->server.setHandler([](const RecordedRequest &r) -> std::optional<FakeReply> {
            if (r.path != api("/banks"))
                return std::nullopt;
            // Each currency has its own bank account.
            if (r.query.queryItemValue("cryId") == "2")
                return jsonReply(R"([{"id":2,"aid":22,"name":"Euro bank","accountNumber":"E-1"}])");
            return jsonReply(R"([{"id":1,"aid":21,"name":"Dollar bank","accountNumber":"D-1"}])");
        });
        // The amount is text here, whereas the line made from this remittance must hold it as a
        // number.
        app->server.setRoute("POST", api("/remitt-receives/search"),
                             jsonReply(R"([{"id":70,"amount":"300","remitter":"Karim","valueDate":"2024-05-06"}])"));
        window = std::make_unique<QWidget>();
        window->resize(900, 800);
        window->show();
        // Focus and Tab handling need an active window; the focus test relies on this.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        detail = std::make_unique<RemittSettlementDetailObs>();
    }
    void cleanup()
    {
        // A sheet a test left open is answered, so its editor's task ends
        // before the section goes.
        if (section && section->openSheet()) {
            // The guarded pointer turns null when the sheet is deleted, which is what the wait
            // below looks for. Hiding the sheet alone would not be enough.
            QPointer<RemittSettlementsSheet> open(section->openSheet());
            if (open->isVisible())
                open->reject();
            QTRY_VERIFY(!open);
        }
        // The section is a child of the window and also owned here, so it must go first; the
        // window would otherwise delete it and the pointer would delete it again. It also holds a
        // plain pointer to the detail, which has to outlive it.
        section.reset();
        window.reset();
        detail.reset();
        app.reset();
    }

    void sectionChips_data()
    {
        QTest::addColumn<std::optional<double>>("target");
        QTest::addColumn<int>("chips");
        // Without a target there are the settled total and the line count; a target adds a chip
        // between them.
        QTest::newRow("no target") << std::optional<double>() << 2;
        QTest::newRow("with target") << std::optional<double>(500) << 3;
    }
    void sectionChips()
    {
        QFETCH(std::optional<double>, target);
        QFETCH(int, chips);
        // One amount is a number and one is text, on two different lists: 100 + 20 gives the 120
        // in the first chip, and the two lines give the 2 in the last.
        detail->value.payCashes = {{{"amount", 100.0}, {"cry", 1}}};
        detail->value.remitSends = {{{"amount", "20"}}};
        openSection(true, target);
        const QStringList texts = section->chipTexts();
        QCOMPARE(texts.size(), chips);
        QVERIFY(texts.first().endsWith(": 120"));
        QCOMPARE(texts.last(), QStringLiteral("2"));
        if (target)
            QVERIFY(texts.at(1).endsWith(": 500"));
    }

    // A line's amount no double holds whole is left out of the settled chip,
    // which is marked " *" with the note as tool tip.
    void sectionChipMarksAnUnreadableLine()
    {
        // The second line cannot be totalled, so the chip must show 100 with the mark and the note
        // must speak of one figure.
        detail->value.payCashes = {{{"amount", 100.0}, {"cry", 1}}, {{"amount", 1e308}, {"cry", 1}}};
        openSection(true, std::nullopt);
        const QStringList texts = section->chipTexts();
        QVERIFY2(texts.first().endsWith(": 100 *"), qPrintable(texts.first()));
        QCOMPARE(section->findChildren<QLabel *>().isEmpty(), false);
        bool noted = false;
        // Finds the label by the chip's own text. If none matches, noted stays false and the test
        // fails.
        for (FigureLabel *label : section->findChildren<FigureLabel *>()) {
            if (label->plainText() == texts.first())
                noted = label->toolTip().endsWith(
                    QStringLiteral("* 1 figure the server sent cannot be read; it is left out of this total."));
        }
        QVERIFY(noted);
    }

    void closingWithoutSaveChangesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("close button") << "close";
        QTest::newRow("escape") << "escape";
    }
    void closingWithoutSaveChangesNothing()
    {
        QFETCH(QString, how);
        detail->value.receiveCashes = {{{"amount", 5.0}, {"cry", 1}, {"cashAId", 11}}};
        // A copy by value, so later edits to the detail cannot change what it is compared with.
        const RemittSettlementDetail before = detail->value;
        openSection(false);
        const QStringList chipsBefore = section->chipTexts();
        RemittSettlementsSheet *sheet = openEditor();
        typeInto(sheet, "amountField", "40");
        choose(sheet, "cashBoxSelect", "Drawer");
        QTest::mouseClick(sheet->addButton(RemittSettleTab::cash), Qt::LeftButton);
        // The line that was there plus the new one. This proves that there was an unsaved change
        // to discard; without it the test would pass even if the add did nothing.
        QCOMPARE(sheet->editor()->working.receiveCashes.size(), 2);
        if (how == "close")
            QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
        else
            QTest::keyClick(sheet, Qt::Key_Escape);
        QTRY_VERIFY(!section->openSheet());
        QCOMPARE(detail->value, before);
        QCOMPARE(section->chipTexts(), chipsBefore);
    }

    void saveHandsBackTheLines()
    {
        // The editor has no field for "kept". A save must carry such keys through untouched, or
        // data from the server would be lost.
        detail->value.remitSends = {{{"amount", 7.0}, {"cry", 2}, {"kept", "as is"}}};
        RemittSettlementDetail *held = &detail->value;
        // The default currency 2 is not chosen anywhere in this test, so the EUR title and the
        // stored "cry" of 2 must come from it.
        openSection(true, std::nullopt, 2);
        RemittSettlementsSheet *sheet = openEditor();
        // Open remittances are searched for only when receiving; the receive-side test expects one
        // search on opening.
        QCOMPARE(app->server.count("POST", api("/remitt-receives/search")), 0);
        // On the pay side the fifth tab holds payment requests.
        QCOMPARE(sheet->tabBar()->count(), 5);
        QCOMPARE(sheet->tabBar()->tabText(4), AppLocalizations::of().remPayOrder());

        typeInto(sheet, "amountField", "1250.5");
        choose(sheet, "cashBoxSelect", "Safe");
        QTest::mouseClick(sheet->addButton(RemittSettleTab::cash), Qt::LeftButton);
        QCOMPARE(lineTitles(sheet, RemittSettleTab::cash).size(), 1);
        QVERIFY(lineTitles(sheet, RemittSettleTab::cash).first().endsWith("EUR | Safe"));

        sheet->selectTab(RemittSettleTab::payRequest);
        // The cash add emptied the form shared by the tabs, so the amount is typed again.
        typeInto(sheet, "amountField", "10");
        typeInto(sheet, "payeeField", "Omid");
        QTest::mouseClick(sheet->addButton(RemittSettleTab::payRequest), Qt::LeftButton);
        QCOMPARE(sheet->editor()->working.payRequests.size(), 1);
        QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!section->openSheet());

        QCOMPARE(&detail->value, held);
        QCOMPARE(detail->value.payCashes.size(), 1);
        // The stored value is the cash box's aid, 12, not its name or its place in the list.
        QCOMPARE(detail->value.payCashes.first().value("cashAId").toInt(), 12);
        QCOMPARE(detail->value.payCashes.first().value("cry").toInt(), 2);
        QCOMPARE(detail->value.payRequests.first().value("beneficiary").toString(), QStringLiteral("Omid"));
        QCOMPARE(detail->value.remitSends.first().value("kept").toString(), QStringLiteral("as is"));
        // Type codes are the form's to set when it saves.
        QCOMPARE(detail->value.payType, 0);
        // One remittance from before, one cash line and one request.
        QCOMPARE(section->chipTexts().last(), QStringLiteral("3"));
    }

    void perTabAddRules()
    {
        openSection(false);
        RemittSettlementsSheet *sheet = openEditor();
        QCOMPARE(app->server.count("POST", api("/remitt-receives/search")), 1);
        // Bank: an amount alone is not enough.
        sheet->selectTab(RemittSettleTab::bank);
        // Each condition is tried by itself: first an amount without an account, then an account
        // with the amount 0, then both valid.
        typeInto(sheet, "amountField", "60");
        QTest::mouseClick(sheet->addButton(RemittSettleTab::bank), Qt::LeftButton);
        QVERIFY(sheet->editor()->working.receiveBanks.isEmpty());
        choose(sheet, "bankAccountSelect", "Dollar bank · D-1");
        typeInto(sheet, "amountField", "0");
        QTest::mouseClick(sheet->addButton(RemittSettleTab::bank), Qt::LeftButton);
        QVERIFY(sheet->editor()->working.receiveBanks.isEmpty());
        typeInto(sheet, "amountField", "60");
        QTest::mouseClick(sheet->addButton(RemittSettleTab::bank), Qt::LeftButton);
        QCOMPARE(sheet->editor()->working.receiveBanks.size(), 1);
        // The line takes the account's aid, 21, and not the bank's id, 1.
        QCOMPARE(sheet->editor()->working.receiveBanks.first().value("bankAId").toInt(), 21);

        // After the add the form is empty but the currency stays, on every tab.
        sheet->selectTab(RemittSettleTab::cheque);
        QCOMPARE(field<QWidget>(sheet, "amountField")->findChild<QLineEdit *>()->text(), QString());
        QCOMPARE(field<SystemSearchSelect>(sheet, "currencySelect")->valueLabel()->text(), QStringLiteral("USD"));
        QCOMPARE(sheet->editor()->form->currency, std::optional<qint64>(1));

        // Transfer: needs an account.
        sheet->selectTab(RemittSettleTab::transfer);
        typeInto(sheet, "amountField", "15");
        QTest::mouseClick(sheet->addButton(RemittSettleTab::transfer), Qt::LeftButton);
        QVERIFY(sheet->editor()->working.accountTransferReceives.isEmpty());
        // The amount 15 is not typed again: a refused add must leave the form as it was, so that
        // only the missing account has to be supplied.
        choose(sheet, "accountSelect", "Reza");
        QTest::mouseClick(sheet->addButton(RemittSettleTab::transfer), Qt::LeftButton);
        QCOMPARE(lineTitles(sheet, RemittSettleTab::transfer).size(), 1);
        QVERIFY(lineTitles(sheet, RemittSettleTab::transfer).first().endsWith("| Reza"));

        // Remittance: a card is chosen by tapping it, and its own amount is used.
        sheet->selectTab(RemittSettleTab::remittance);
        QPushButton *add = sheet->addButton(RemittSettleTab::remittance);
        // Nothing is selected yet, so this click must add no line.
        QTest::mouseClick(add, Qt::LeftButton);
        QVERIFY(sheet->editor()->working.remittReceives.isEmpty());
        auto *card = field<RmCard>(sheet, "openRemittCard");
        QVERIFY(card);
        QCOMPARE(card->titleLabel()->text(), QStringLiteral("#70 · 300"));
        QTest::mouseClick(card, Qt::LeftButton);
        // The mark appears some time after the click, and the add depends on the selection it
        // shows.
        QTRY_VERIFY(field<QLabel>(sheet, "selectedMark"));
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(sheet->editor()->working.remittReceives.size(), 1);
        // The server's text "300" has become a number, and the amount field was never used.
        QCOMPARE(sheet->editor()->working.remittReceives.first().value("amount").toDouble(), 300.0);
        QCOMPARE(lineTitles(sheet, RemittSettleTab::remittance), (QStringList{"300 USD | #70"}));

        // Removing a line changes only the working copy.
        QWidget *bankPage = sheet->page(RemittSettleTab::bank);
        sheet->selectTab(RemittSettleTab::bank);
        auto *remove = bankPage->findChild<QPushButton *>(QStringLiteral("lineDelete"));
        QVERIFY(remove);
        QTest::mouseClick(remove, Qt::LeftButton);
        // The working copy changes at once, while the card may take a moment to go, hence the wait
        // that follows.
        QVERIFY(sheet->editor()->working.receiveBanks.isEmpty());
        QTRY_VERIFY(lineTitles(sheet, RemittSettleTab::bank).isEmpty());
        // Lines were added on three tabs and one was removed, yet without a save the detail is
        // still empty.
        QCOMPARE(detail->value, RemittSettlementDetail());
        sheet->reject();
    }

    void currencyChangeReloadsTheBanks()
    {
        openSection(false);
        RemittSettlementsSheet *sheet = openEditor();
        sheet->selectTab(RemittSettleTab::bank);
        choose(sheet, "bankAccountSelect", "Dollar bank · D-1");
        QCOMPARE(sheet->editor()->form->bankAccount, std::optional<qint64>(21));
        // Drops the requests made while opening, so the counts below cover only the currency
        // changes.
        app->server.clearRequests();

        choose(sheet, "currencySelect", "EUR");
        QTRY_COMPARE(sheet->editor()->banks.size(), 1);
        // The list holds one bank both before and after the change, so its size proves nothing; id
        // 22 shows that the reply for EUR has arrived.
        QTRY_COMPARE(sheet->editor()->banks.first().id, 22);
        const auto asked = app->server.requests("GET", api("/banks"));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().query.queryItemValue("cryId"), QStringLiteral("2"));
        // Account 21 belongs to the dollar list, so keeping it would pair a EUR line with a dollar
        // account. The field's text must be cleared as well; both bank names contain "bank".
        QVERIFY(!sheet->editor()->form->bankAccount);
        QVERIFY(!field<SystemSearchSelect>(sheet, "bankAccountSelect")->valueLabel()->text().contains("bank"));
        // Only a change on the remittance tab reloads the open remittances.
        QCOMPARE(app->server.count("POST", api("/remitt-receives/search")), 0);

        sheet->selectTab(RemittSettleTab::remittance);
        choose(sheet, "currencySelect", "USD");
        // Switching to the tab and changing the currency together make one search, and its body
        // carries the currency as the number 1, not as text.
        QTRY_COMPARE(app->server.count("POST", api("/remitt-receives/search")), 1);
        QCOMPARE(app->server.requests("POST", api("/remitt-receives/search")).first().json().toObject().value("cry"),
                 QJsonValue(1));
        sheet->reject();
    }

    void lineCardsFollowTheLines()
    {
        openSection(false);
        RemittSettlementsSheet *sheet = openEditor();
        // Looks the cards up anew at each call and, unlike lineTitles, does not skip hidden lists,
        // so a leftover card would be counted too.
        const auto cards = [sheet] {
            QList<RmCard *> shown;
            for (RmCard *card : sheet->page(RemittSettleTab::cash)->findChildren<RmCard *>(QStringLiteral("settleLineCard")))
                shown << card;
            return shown;
        };
        typeInto(sheet, "amountField", "40");
        choose(sheet, "cashBoxSelect", "Drawer");
        QTest::mouseClick(sheet->addButton(RemittSettleTab::cash), Qt::LeftButton);
        QCOMPARE(cards().size(), 1);
        // Becomes null if the card is deleted, so a list rebuilt from scratch would fail the
        // checks below even if it looked the same.
        QPointer<RmCard> first = cards().first();

        // A new line adds its card; the card already there stays.
        typeInto(sheet, "amountField", "7");
        choose(sheet, "cashBoxSelect", "Safe");
        QTest::mouseClick(sheet->addButton(RemittSettleTab::cash), Qt::LeftButton);
        QCOMPARE(cards().size(), 2);
        QVERIFY(cards().contains(first.data()));
        QVERIFY(first->titleLabel()->text().startsWith(QStringLiteral("40")));

        // Removing the first line: its card takes the next line's texts, the last card goes.
        QTest::mouseClick(first->findChild<QPushButton *>(QStringLiteral("lineDelete")), Qt::LeftButton);
        QCOMPARE(sheet->editor()->working.receiveCashes.size(), 1);
        // Compared straight after the click with no wait: the surplus card must already be out of
        // the page, and the survivor is the same widget, now showing 7 in place of 40.
        QCOMPARE(cards(), QList<RmCard *>{first.data()});
        QVERIFY(first->titleLabel()->text().startsWith(QStringLiteral("7")));
        QCOMPARE(lineTitles(sheet, RemittSettleTab::cash).size(), 1);
        sheet->reject();
    }

    void choiceKeepsTheFieldsFocusAndTabOrder()
    {
        openSection(false);
        RemittSettlementsSheet *sheet = openEditor();
        QWidget *fields = sheet->page(RemittSettleTab::cash)->findChild<RemittOpsForm *>()->fields();
        // The field of the form that holds the focus now.
        const auto focusedField = [fields]() -> QString {
            for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
                if (w->parentWidget() == fields)
                    return w->objectName();
            }
            return {};
        };
        QLineEdit *amount = field<QWidget>(sheet, "amountField")->findChild<QLineEdit *>();
        // Starts at the amount and notes four stops, pressing Tab after each. The walk moves the
        // focus, so the focus check further down has to come before the second walk.
        const auto tabWalk = [&] {
            QStringList walked;
            amount->setFocus();
            for (int step = 0; step < 4; ++step) {
                walked << focusedField();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            return walked;
        };
        const QStringList before = tabWalk();
        QCOMPARE(before.first(), QStringLiteral("amountField"));
        QPointer<SystemSearchSelect> cash = field<SystemSearchSelect>(sheet, "cashBoxSelect");
        QPointer<SystemSearchSelect> currency = field<SystemSearchSelect>(sheet, "currencySelect");
        QVERIFY(cash && currency);
        // Typed before the choices, to show that they leave the text of other fields alone.
        typeInto(sheet, "amountField", "40");

        choose(sheet, "cashBoxSelect", "Safe");
        choose(sheet, "currencySelect", "EUR");
        // Carries out pending deleteLater calls now. A replaced field would otherwise still be
        // alive at the next check and pass for a kept one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The same fields show the choices: nothing was made anew.
        QVERIFY(cash && currency);
        QCOMPARE(field<SystemSearchSelect>(sheet, "cashBoxSelect"), cash.data());
        QCOMPARE(cash->valueLabel()->text(), QStringLiteral("Safe"));
        QCOMPARE(currency->valueLabel()->text(), QStringLiteral("EUR"));
        QCOMPARE(amount->text(), QStringLiteral("40"));
        // The focus stays on the select chosen in, and Tab goes on as before.
        QTRY_COMPARE(focusedField(), QStringLiteral("currencySelect"));
        QCOMPARE(tabWalk(), before);
        QPointer<RemittSettlementsSheet> closing(sheet);
        sheet->reject();
        // The editor's task ends once the sheet is gone; tearing down first would leave it suspended.
        QTRY_VERIFY(!closing);
    }

private:
    // Tests that need existing lines put them in the detail before calling this. The section gets
    // a plain pointer to it and does not own it.
    void openSection(bool payMode, std::optional<double> target = std::nullopt,
                     std::optional<qint64> defaultCurrency = std::nullopt)
    {
        section = std::make_unique<RemittSettlementsSection>(detail.get(), kCurrencies, payMode, target,
                                                             defaultCurrency, kAccounts, true, window.get());
        section->show();
    }

    RemittSettlementsSheet *openEditor()
    {
        QTest::mouseClick(section->editButton(), Qt::LeftButton);
        RemittSettlementsSheet *sheet = section->openSheet();
        if (!sheet)
            return nullptr;
        // The wait sits in a lambda because the macro leaves with a bare return on failure, which
        // a function returning a pointer does not allow. Loading must be over before a test picks
        // from lists that the server fills.
        [&] { QTRY_VERIFY(sheet->isVisible() && !sheet->editor()->loading); }();
        return sheet;
    }

    // Declared so that automatic destruction, which runs in reverse, also takes the section before
    // the detail and the window.
    std::unique_ptr<TestApp> app;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<RemittSettlementDetailObs> detail;
    std::unique_ptr<RemittSettlementsSection> section;
};

QTEST_MAIN(TestSettlementsEditor)
#include "tst_settlements_editor.moc"
