/*
 * Checks how RemittLineForm turns typed and selected inputs into a line of a
 * RemittSettlementDetail, for the receiving and the paying side. The tests set the form's fields,
 * call addLine with a tab, a detail and a fixed time, then read what landed in the detail and what
 * is left in the form. A refusal has to leave the detail empty and the typed text in place, while
 * a success adds one line and clears the form except for its currency. unreadableNumber is checked
 * separately, without addLine. The expected maps depend on the values set in fillEverything, so
 * the two have to change together.
 */
#include "core/calendar/calendar_prefs.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/remittances/remittance_line_form.h"
#include "presentation/widgets/fields/text_controller.h"

#include <QDate>
#include <QHash>
#include <QTest>

using Tab = RemittSettleTab;
// Makes the enum known to QMetaType under this name, for the test columns typed RemittSettleTab.
Q_DECLARE_METATYPE(RemittSettleTab)

namespace {
// Handed to addLine and expected back unchanged under "time", so no expectation depends on the
// hour the test runs.
const QString kTime = QStringLiteral("09:05:07");

// Fills the form the way a user would for a complete line of every tab.
void fillEverything(RemittLineForm &form)
{
    // The ids 11 to 15 all differ, so a line that takes its id from the wrong select fails the
    // compare instead of matching by chance.
    form.currency = 2;
    form.cashBox = 11;
    form.bankAccount = 12;
    form.localBank = 13;
    form.account = 14;
    form.chequeBook = 15;
    form.chequeBookLabel = QStringLiteral("Book A");
    // The grouping comma is deliberate: the text has to be read as the number 1250.5.
    form.amount->setText(QStringLiteral("1,250.5"));
    // The spaces around the cheque number, the transaction number and the payee have to be trimmed
    // on the way into a line: "  77 " is expected as "77" on a received cheque and as the number
    // 77 on a paid one.
    form.chequeNumber->setText(QStringLiteral("  77 "));
    form.bankBranchCode->setText(QStringLiteral("300"));
    form.txnNumber->setText(QStringLiteral(" TX-1 "));
    form.expense->setText(QStringLiteral("2.5"));
    form.payee->setText(QStringLiteral(" Ali "));
    form.description->setText(QStringLiteral("note"));
    form.reference->setText(QStringLiteral("ref"));
    form.holder->setText(QStringLiteral("Owner"));
    form.bankName->setText(QStringLiteral("Bank X"));
    form.accountNumber->setText(QStringLiteral("AC-9"));
    form.bankVoucher->setText(QStringLiteral("BV"));
    form.bankBranch->setText(QStringLiteral("Main"));
    form.chequeAccountNumber->setText(QStringLiteral("CA-1"));
    form.chequeAccountHolder->setText(QStringLiteral("Holder"));
    form.chequeNote->setText(QStringLiteral("for rent"));
    // Three different days, so a line that mixes up its own date, the pass date and the issue date
    // is caught.
    form.lineDate = QStringLiteral("2024-03-01");
    form.passDate = QStringLiteral("2024-04-01");
    form.issueDate = QStringLiteral("2024-02-01");
}
} // namespace

// Qt Test calls the slot ending in _data first to fill a table, then runs the slot of the same
// name once for each row. The two halves share only the column names and types, which QFETCH has
// to repeat exactly.
class TestRemittLineForm : public QObject
{
    Q_OBJECT
private slots:
    void buildsEachKindOfLine_data()
    {
        QTest::addColumn<bool>("payMode");
        QTest::addColumn<RemittSettleTab>("tab");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QVariantMap>("expected");
        // The four entries expected in a line of every tab in this table. The amount is the number
        // read from "1,250.5", and the date is the form's lineDate.
        const QVariantMap common{{"amount", 1250.5}, {"cry", 2}, {"date", "2024-03-01"}, {"time", kTime}};
        // Works on a copy, so the rows don't leak keys into each other. An entry in extra would
        // replace a common one of the same key.
        auto with = [&common](QVariantMap extra) {
            QVariantMap line = common;
            line.insert(extra);
            return line;
        };
        QTest::newRow("receive cash") << false << Tab::cash << "receiveCashes" << with({{"cashAId", 11}});
        QTest::newRow("pay cash") << true << Tab::cash << "payCashes" << with({{"cashAId", 11}});
        // The branch code is a number here, 300, while the received cheque below keeps it as the
        // text "300". fillEverything doesn't set a deposit type, so the 1 is what the form starts
        // with.
        QTest::newRow("receive bank")
            << false << Tab::bank << "receiveBanks"
            << with({{"bankAId", 12}, {"depositType", 1}, {"bankBranchCode", 300}, {"transactionNumber", "TX-1"},
                     {"unknownReceiveBankId", 0}});
        // Holder, account number and bank name go into a nested customerBank map, not beside the
        // other keys. The compare covers the nested map as one value.
        QTest::newRow("pay bank")
            << true << Tab::bank << "payBanks"
            << with({{"bankAId", 12}, {"expense", 2.5}, {"accVoucher", "BV"}, {"isOwner", 1},
                     {"customerBank", QVariantMap{{"owner", "Owner"}, {"bNumber", "AC-9"}, {"bName", "Bank X"}}}});
        QTest::newRow("receive cheque")
            << false << Tab::cheque << "receiveCheques"
            << with({{"chequeNumber", "77"}, {"passDate", "2024-04-01"}, {"localBankId", 13}, {"branchName", "Main"},
                     {"branchCode", "300"}, {"accountNumber", "CA-1"}, {"accountHolderName", "Holder"},
                     {"issusedFor", "for rent"}});
        // Unlike a received cheque, which carries its number as text, a paid one belongs to a
        // cheque book and carries the number 77.
        QTest::newRow("pay cheque")
            << true << Tab::cheque << "payCheques"
            << with({{"chequeBookId", 15}, {"chequeNumber", 77}, {"issueDate", "2024-02-01"},
                     {"passDate", "2024-04-01"}, {"dearer", "Ali"}, {"description", "note"}});
        QTest::newRow("receive transfer")
            << false << Tab::transfer << "accountTransferReceives"
            << with({{"partyAId", 14}, {"secretDescription", "ref"}, {"description", "note"},
                     {"transactionNumber", "TX-1"}});
        // The same two inputs change names with the side: description and reference arrive as
        // "description" and "secretDescription" on a received transfer, but as "remark" and
        // "remarkSecret" on a paid one.
        QTest::newRow("pay transfer")
            << true << Tab::payTransfer << "accountTransferPays"
            << with({{"creditAId", 14}, {"remark", "note"}, {"remarkSecret", "ref"}, {"expense", 2.5},
                     {"revenue", 0}});
        // The value date follows lineDate, 2024-03-01, and not the pass date, 2024-04-01.
        QTest::newRow("payment request")
            << true << Tab::payRequest << "payRequests"
            << with({{"beneficiary", "Ali"}, {"preferredPayment", 0}, {"remark", "note"}, {"bankName", "Bank X"},
                     {"bankAcNo", "AC-9"}, {"bankAcHolder", "Owner"}, {"valueDate", "2024-03-01"},
                     {"isPayable", true}});
    }
    void buildsEachKindOfLine()
    {
        QFETCH(bool, payMode);
        QFETCH(RemittSettleTab, tab);
        QFETCH(QString, list);
        QFETCH(QVariantMap, expected);
        RemittLineForm form(payMode);
        fillEverything(form);
        RemittSettlementDetail working;
        QVERIFY(form.addLine(tab, working, kTime));
        // The line is read back through toJson, so the list's name and the line's keys are checked
        // in the form the settlement gives out.
        const QVariantMap json = working.toJson(payMode);
        const QVariantList lines = json.value(list).toList();
        QCOMPARE(lines.size(), 1);
        const QVariantMap line = lines.first().toMap();
        // Both maps keep their keys sorted, so equal key lists mean that no key is missing and
        // none is extra. The loop then has only the values left to compare.
        QCOMPARE(line.keys(), expected.keys());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(line.value(it.key()), it.value());
        // Counts over the whole detail, so a line that was also put in a second list would show
        // here.
        QCOMPARE(working.lineCount(), 1);
        // QVariant treats equal numbers of different numeric types as equal, so the value compare
        // alone would accept another number type. This pins the amount to a double.
        QCOMPARE(line.value("amount").typeId(), QMetaType::Double);
    }

    void missingRequirementAddsNothing_data()
    {
        QTest::addColumn<bool>("payMode");
        QTest::addColumn<RemittSettleTab>("tab");
        // Names the one input that the test ruins after filling the form. The text has to match a
        // branch of the chain in missingRequirementAddsNothing.
        QTest::addColumn<QString>("spoil");
        // Seven rows for each side: four bad amounts, then a missing currency, cash box and bank
        // account. With the seven single rows below, the table has 21.
        for (bool pay : {false, true}) {
            const char *side = pay ? "pay" : "receive";
            for (const char *amount : {"amount 0", "amount empty", "amount text", "amount negative"}) {
                QTest::addRow("%s cash %s", side, amount) << pay << Tab::cash << amount;
            }
            QTest::addRow("%s no currency", side) << pay << Tab::cash << "currency";
            QTest::addRow("%s cash without box", side) << pay << Tab::cash << "cashBox";
            QTest::addRow("%s bank without account", side) << pay << Tab::bank << "bankAccount";
        }
        // These needs hold on one side only: a received cheque asks for the local bank, a paid one
        // for a cheque book and a number that reads above 0.
        QTest::newRow("receive cheque without bank") << false << Tab::cheque << "localBank";
        QTest::newRow("receive transfer without account") << false << Tab::transfer << "account";
        QTest::newRow("pay cheque without book") << true << Tab::cheque << "chequeBook";
        QTest::newRow("pay cheque number 0") << true << Tab::cheque << "chequeNumber 0";
        QTest::newRow("pay cheque number text") << true << Tab::cheque << "chequeNumber text";
        QTest::newRow("pay transfer without account") << true << Tab::payTransfer << "account";
        QTest::newRow("payment request amount 0") << true << Tab::payRequest << "amount 0";
    }
    void missingRequirementAddsNothing()
    {
        QFETCH(bool, payMode);
        QFETCH(RemittSettleTab, tab);
        QFETCH(QString, spoil);
        RemittLineForm form(payMode);
        fillEverything(form);
        // The form starts complete, so the ruined input is the only cause of a refusal. A name
        // that matches no branch leaves the form complete; addLine then succeeds and the row fails
        // rather than passing unnoticed.
        if (spoil == "amount 0")
            form.amount->setText("0");
        else if (spoil == "amount empty")
            form.amount->setText("");
        else if (spoil == "amount text")
            form.amount->setText("abc");
        else if (spoil == "amount negative")
            form.amount->setText("-5");
        else if (spoil == "currency")
            form.currency.reset();
        else if (spoil == "cashBox")
            form.cashBox.reset();
        else if (spoil == "bankAccount")
            form.bankAccount.reset();
        else if (spoil == "localBank")
            form.localBank.reset();
        else if (spoil == "account")
            form.account.reset();
        else if (spoil == "chequeBook")
            form.chequeBook.reset();
        else if (spoil == "chequeNumber 0")
            form.chequeNumber->setText("0");
        else if (spoil == "chequeNumber text")
            form.chequeNumber->setText("x");
        // Read after the change above, because the amount may itself be what was ruined. For
        // "amount text" the value that has to survive is "abc", not "1,250.5".
        const QString typed = form.amount->text();
        RemittSettlementDetail working;
        QVERIFY(!form.addLine(tab, working, kTime));
        // Equal to a freshly made detail, so nothing at all was written before the refusal, not
        // even in part.
        QCOMPARE(working, RemittSettlementDetail());
        // The typed values stay for the user to complete.
        QCOMPARE(form.amount->text(), typed);
        // The outer spaces are still there: trimming applies to the line's values and isn't
        // written back into the field.
        QCOMPARE(form.payee->text(), QStringLiteral(" Ali "));
    }

    // A number typed on the tab that does not read is named, so the line is
    // refused rather than added with 0; the other tabs' fields are not asked.
    void unreadableNumberOfTheTab_data()
    {
        const AppLocalizations &t = AppLocalizations::of();
        QTest::addColumn<bool>("payMode");
        // The tab travels as an int in this table and is cast back to Tab at each use, so the
        // column type and the QFETCH below both have to stay int.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("field"); // amount, expense, branch, cheque
        QTest::addColumn<QString>("refusal"); // empty: none
        QTest::newRow("amount, cash") << false << int(Tab::cash) << "amount" << t.numberUnreadable(t.homeAmount());
        QTest::newRow("expense, paying bank") << true << int(Tab::bank) << "expense" << t.numberUnreadable(t.bkExpense());
        QTest::newRow("branch, receiving bank") << false << int(Tab::bank) << "branch"
                                                << t.numberUnreadable(t.remBankBranchCode());
        QTest::newRow("cheque number, paying") << true << int(Tab::cheque) << "cheque" << t.numberUnreadable(t.remChequeNo());
        QTest::newRow("fee, pay transfer") << true << int(Tab::payTransfer) << "expense"
                                           << t.numberUnreadable(t.remCommission());
        // An empty refusal means that the bad text must not block the tab: a cash line has no
        // expense, and a received cheque takes its branch code as text.
        QTest::newRow("expense not on the cash tab") << false << int(Tab::cash) << "expense" << QString();
        QTest::newRow("branch is text on a received cheque") << false << int(Tab::cheque) << "branch" << QString();
    }

    void unreadableNumberOfTheTab()
    {
        QFETCH(bool, payMode);
        QFETCH(int, tab);
        QFETCH(QString, field);
        QFETCH(QString, refusal);
        RemittLineForm form(payMode);
        fillEverything(form);
        // Before anything is spoiled the form has no unreadable number, so a later refusal can
        // come only from the field changed below.
        QCOMPARE(form.unreadableNumber(Tab(tab)), std::nullopt);
        // Turns the row's field name into the form's own controller. A name outside these four
        // gives a null pointer, which the setText below would follow, so a new row needs its field
        // added here.
        const QHash<QString, TextController *> fields{{QStringLiteral("amount"), form.amount},
                                                     {QStringLiteral("expense"), form.expense},
                                                     {QStringLiteral("branch"), form.bankBranchCode},
                                                     {QStringLiteral("cheque"), form.chequeNumber}};
        // A comma followed by a single digit isn't a thousands group, so "1,5" has to be refused,
        // whereas the "1,250.5" of the filled form reads well.
        fields.value(field)->setText(QStringLiteral("1,5"));
        const std::optional<QString> refused = form.unreadableNumber(Tab(tab));
        // No refusal becomes an empty string, which is how the table writes "none".
        QCOMPARE(refused.value_or(QString()), refusal);
    }

    void paymentRequestNeedsOnlyAmountAndCurrency()
    {
        // Everything but currency and amount stays untouched, so the beneficiary comes out empty
        // and the preferred payment as 0. The keys themselves are pinned by the "payment request"
        // row above.
        RemittLineForm form(true);
        form.currency = 4;
        form.amount->setText("10");
        RemittSettlementDetail working;
        QVERIFY(form.addLine(Tab::payRequest, working, kTime));
        QCOMPARE(working.payRequests.first().value("preferredPayment").toInt(), 0);
        QCOMPARE(working.payRequests.first().value("beneficiary").toString(), QString());
    }

    void resetKeepsTheCurrency()
    {
        RemittLineForm form(true);
        fillEverything(form);
        // Moved away from 1 and 0, the values expected after the reset. Otherwise a reset that
        // skipped them would go unseen.
        form.depositType = 3;
        form.payRequestType = 6;
        form.selectedRemitt = QVariantMap{{"id", 1}};
        int changes = 0;
        // Connected only after the form is filled, so the count covers addLine alone: clearing
        // many fields has to be announced once, not once per field.
        connect(&form, &RemittLineForm::changed, this, [&changes] { ++changes; });
        RemittSettlementDetail working;
        QVERIFY(form.addLine(Tab::cash, working, kTime));
        QCOMPARE(changes, 1);
        QCOMPARE(form.currency, std::optional<qint64>(2));
        // Walks the controllers as children of the form, so a text field added later is covered
        // without a change here.
        for (TextController *text : form.findChildren<TextController *>())
            QVERIFY2(text->text().isEmpty(), qPrintable(text->text()));
        QVERIFY(!form.cashBox && !form.bankAccount && !form.localBank && !form.account && !form.chequeBook);
        QVERIFY(form.chequeBookLabel.isEmpty());
        QVERIFY(!form.selectedRemitt);
        QCOMPARE(form.depositType, 1);
        QCOMPARE(form.payRequestType, 0);
        // The three dates go back to the current day in API format; they are neither left empty
        // nor kept at the 2024 days of the filled form.
        const QString today = CalendarPrefs::toApiDate(QDate::currentDate());
        QCOMPARE(form.lineDate, today);
        QCOMPARE(form.passDate, today);
        QCOMPARE(form.issueDate, today);
    }

    void remittanceLine_data()
    {
        QTest::addColumn<QVariantMap>("row");
        QTest::addColumn<QString>("typedAmount");
        QTest::addColumn<bool>("added");
        QTest::addColumn<QVariantMap>("expected");
        // The amount may come as grouped text, "2,000" giving 2000.0. The value date is cut to its
        // day, and the time is the one passed to addLine, not the 10:00 of the row. The id is
        // written under two keys.
        QTest::newRow("value date with time")
            << QVariantMap{{"id", 31}, {"amount", "2,000"}, {"valueDate", "2024-05-06T10:00:00"}} << ""
            << true
            << QVariantMap{{"id", 31}, {"remitReceiveId", 31}, {"amount", 2000.0}, {"cry", 2},
                           {"remitDate", "2024-05-06"}, {"time", kTime}};
        // "number" serves when there is no "id", and its text "32" becomes 32. The date "24-05-06"
        // isn't taken over as it is: the line gets the form's own lineDate instead.
        QTest::newRow("short date gives the line date")
            << QVariantMap{{"number", "32"}, {"amount", 5}, {"date", "24-05-06"}} << "" << true
            << QVariantMap{{"id", 32}, {"remitReceiveId", 32}, {"amount", 5.0}, {"cry", 2},
                           {"remitDate", "2024-03-01"}, {"time", kTime}};
        // The remittance's own amount is what is offset, never one typed on another tab.
        QTest::newRow("no amount of its own") << QVariantMap{{"id", 33}} << "900" << false << QVariantMap();
        QTest::newRow("zero amount") << QVariantMap{{"id", 34}, {"amount", 0}} << "900" << false << QVariantMap();
        // An id that doesn't read as a number refuses the line even though the amount of 5 is
        // good.
        QTest::newRow("no id") << QVariantMap{{"id", "x"}, {"amount", 5}} << "" << false << QVariantMap();
    }
    void remittanceLine()
    {
        QFETCH(QVariantMap, row);
        QFETCH(QString, typedAmount);
        QFETCH(bool, added);
        QFETCH(QVariantMap, expected);
        RemittLineForm form(false);
        form.currency = 2;
        form.lineDate = QStringLiteral("2024-03-01");
        form.amount->setText(typedAmount);
        RemittSettlementDetail working;
        // The same detail is used again below, so the size check there also proves that this first
        // call added nothing.
        QVERIFY(!form.addLine(Tab::remittance, working, kTime)); // nothing selected
        form.selectedRemitt = row;
        QCOMPARE(form.addLine(Tab::remittance, working, kTime), added);
        QCOMPARE(working.remittReceives.size(), added ? 1 : 0);
        // A refused row has no line to read, and first() must not be called on an empty list.
        if (!added)
            return;
        const QVariantMap line = working.remittReceives.first();
        QCOMPARE(line.keys(), expected.keys());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(line.value(it.key()), it.value());
        // With the selection cleared, a repeated addLine is refused like the first call above, so
        // the same remittance isn't offset twice by accident.
        QVERIFY(!form.selectedRemitt);
    }
};

// Runs on a QCoreApplication, without a display, so the code under test can't use widgets here.
// The .moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestRemittLineForm)
#include "tst_remittance_line_form.moc"
