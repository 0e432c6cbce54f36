/*
 * Feeds typed text in several digit systems to the number readers, the amount validator and the
 * fields built on them, and checks what is read, refused and shown. The data tables pair a typed
 * text with its expected result, and an invalid QVariant there stands for a refusal. The reader
 * tests call the functions directly, while the field tests type keys or set a TextController and
 * compare both ends: the line edit shows the language's digits, the controller keeps Latin ones.
 * What a comma or a point means depends on the process-wide default QLocale, so a test sets it
 * before reading or building a field, and it is reset after each row.
 */
#include "presentation/shared/fields/amount_field.h"
#include "keyboard_driver.h"
#include "kovra_app_controller.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/money/money_text.h"
#include "presentation/widgets/fields/amount_validator.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/typed_number.h"

#include <QLineEdit>
#include <QLocale>
#include <QtTest>

// One reader for every number field: any digit system, the locale's separators.
class TstTypedNumber : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs this after each data row, also after one that failed and returned early, so a
    // row's locale can't leak into the next. The validator rows set no locale of their own and
    // depend on this reset.
    void cleanup() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    // Rows that read come first, then the refused ones from "decimal comma english" on. The locale
    // is part of the row because the same text can mean different things: "1,5" is 1.5 in Turkish
    // and refused in English.
    void reads_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("value"); // invalid: unreadable

        const QString en = QStringLiteral("en_US");
        const QString fa = QStringLiteral("fa_IR");
        const QString ar = QStringLiteral("ar");
        const QString tr = QStringLiteral("tr_TR");
        // Whole numbers are expected as qlonglong and fractions as double. reads() compares the
        // type ids too, so 1234 coming back as the double 1234.0 would fail.
        QTest::newRow("latin whole") << en << QStringLiteral("1234") << QVariant(qlonglong(1234));
        QTest::newRow("latin decimal") << en << QStringLiteral("1234.5") << QVariant(1234.5);
        QTest::newRow("latin grouped") << en << QStringLiteral("5,000") << QVariant(qlonglong(5000));
        QTest::newRow("latin grouped decimal") << en << QStringLiteral("1,234,567.25") << QVariant(1234567.25);
        QTest::newRow("spaces around") << en << QStringLiteral("  42 ") << QVariant(qlonglong(42));
        QTest::newRow("minus") << en << QStringLiteral("-12.5") << QVariant(-12.5);
        QTest::newRow("point first") << en << QStringLiteral(".5") << QVariant(0.5);
        QTest::newRow("persian") << fa << QStringLiteral("۱۲۳۴٫۵") << QVariant(1234.5);
        // Digits and decimal mark are taken whatever the locale: the Persian text gives 1234.5
        // under English as well.
        QTest::newRow("persian in english") << en << QStringLiteral("۱۲۳۴٫۵") << QVariant(1234.5);
        QTest::newRow("persian grouped") << fa << QStringLiteral("۵٬۰۰۰") << QVariant(qlonglong(5000));
        // Under Persian the Arabic comma also groups, so ۱۲،۵۰۰ is 12500 and not 12.5.
        QTest::newRow("persian arabic comma group") << fa << QStringLiteral("۱۲،۵۰۰") << QVariant(qlonglong(12500));
        QTest::newRow("persian latin point") << fa << QStringLiteral("۱۲.۲۵") << QVariant(12.25);
        QTest::newRow("arabic-indic") << ar << QStringLiteral("١٢٣٤٫٥") << QVariant(1234.5);
        QTest::newRow("arabic-indic grouped") << ar << QStringLiteral("١٬٢٣٤٬٥٦٧") << QVariant(qlonglong(1234567));
        // One number may mix digit systems: Latin 1, Persian ۲ and Arabic-Indic ٣ give 123.
        QTest::newRow("mixed digits") << en << QStringLiteral("1۲٣") << QVariant(qlonglong(123));
        // U+200E and U+200F are invisible direction marks that can come along with right-to-left
        // text. They must not make the number unreadable.
        QTest::newRow("direction marks") << fa << QStringLiteral("\u200e۱۲۳\u200f") << QVariant(qlonglong(123));
        QTest::newRow("decimal comma turkish") << tr << QStringLiteral("1,5") << QVariant(1.5);
        // The comma groups in English and a group needs three digits, so "1,5" is refused rather
        // than read as 15 or 1.5.
        QTest::newRow("decimal comma english") << en << QStringLiteral("1,5") << QVariant();
        QTest::newRow("decimal comma persian") << fa << QStringLiteral("1,5") << QVariant();
        QTest::newRow("bad grouping") << en << QStringLiteral("12,50") << QVariant();
        // The first group may hold at most three digits, so the four of "1234" before a comma are
        // refused, though the group after it is complete.
        QTest::newRow("long first group") << en << QStringLiteral("1234,567") << QVariant();
        // Once the decimal point has come, a group mark is no longer allowed.
        QTest::newRow("group in fraction") << en << QStringLiteral("1.234,5") << QVariant();
        QTest::newRow("two points") << en << QStringLiteral("1.2.3") << QVariant();
        QTest::newRow("letters") << en << QStringLiteral("abc") << QVariant();
        QTest::newRow("digits and letters") << en << QStringLiteral("12abc") << QVariant();
        QTest::newRow("minus inside") << en << QStringLiteral("1-2") << QVariant();
        QTest::newRow("only a point") << en << QStringLiteral(".") << QVariant();
        // Empty text is no number for this reader. readAmount, tested further down, turns the same
        // text into 0.
        QTest::newRow("empty") << en << QString() << QVariant();
    }

    // Reads one text through both typedNumberValue, which keeps whole and fractional types apart,
    // and readTypedNumber, which gives an optional double. The two must agree on whether there is
    // a number and on its value.
    void reads()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QVariant, value);
        QLocale::setDefault(QLocale(locale));
        const QVariant read = typedNumberValue(typed);
        QCOMPARE(read.isValid(), value.isValid());
        QCOMPARE(readTypedNumber(typed).has_value(), value.isValid());
        // A refused row ends here, since below the optional is dereferenced and would be empty.
        if (!value.isValid())
            return;
        QCOMPARE(read.typeId(), value.typeId());
        QCOMPARE(read.toDouble(), value.toDouble());
        QCOMPARE(*readTypedNumber(typed), value.toDouble());
    }

    // The same typed texts in each of the six languages (through the
    // formatting locale the language sets): every reader of typed amounts
    // gives the number or refuses, never 0 or a shorter number.
    void amountReadersInEveryLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("value"); // invalid: refused

        // A default-constructed QVariant is invalid, which is how this table marks a refusal.
        const QVariant refused;
        const QVariant amount(1250.5);
        // Each text has two expected results because Turkish swaps the roles of comma and point.
        // "1.250,5" is 1250.5 in Turkish and refused elsewhere, "1,250.5" the reverse. The Arabic
        // marks ٬ and ٫ have one meaning everywhere, so those rows agree. "1.5" reads as 1.5 in
        // Turkish too, although the point groups there, because a single digit can't be a group.
        const struct
        {
            const char *typed;
            QVariant commaPoint; // Turkish: a decimal comma
            QVariant elsewhere;
        } cases[] = {
            {"1,250.5", refused, amount},
            {"۱٬۲۵۰٫۵", amount, amount}, // ۱٬۲۵۰٫۵
            {"١٢٥٠٫٥", amount, amount},       // ١٢٥٠٫٥
            {"1.250,5", amount, refused},
            {"1,5", QVariant(1.5), refused},
            {"1.5", QVariant(1.5), QVariant(1.5)},
            {"12a", refused, refused},
            {"", refused, refused},
            {"-", refused, refused},
            {"0", QVariant(0.0), QVariant(0.0)},
        };
        // Every language is crossed with every case, so six languages and ten cases make 60 rows.
        // The tag carries language and text, and a failure names both.
        for (const QString &language : KovraAppController::supportedLocales()) {
            for (const auto &c : cases) {
                const QString typed = QString::fromUtf8(c.typed);
                QTest::addRow("%s \"%s\"", qPrintable(language), c.typed)
                    << language << typed << (language == u"tr" ? c.commaPoint : c.elsewhere);
            }
        }
    }

    // Sends one text through each reader of typed amounts and the validator. They must agree on
    // read or refused; empty text is the exception, as the voucher readers take it for 0.
    void amountReadersInEveryLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, typed);
        QFETCH(QVariant, value);
        // The language code is not handed to QLocale directly, because the program's codes are its
        // own: "af" is its Dari catalogue, while QLocale would take it for Afrikaans.
        QLocale::setDefault(QLocale(KovraAppController::formattingLocaleFor(language)));
        const std::optional<double> read = readTypedNumber(typed);
        QCOMPARE(read.has_value(), value.isValid());
        QCOMPARE(typedNumberValue(typed).isValid(), value.isValid());
        if (value.isValid()) {
            QCOMPARE(*read, value.toDouble());
            QCOMPARE(typedNumberValue(typed).toDouble(), value.toDouble());
        }
        // The voucher forms' reader: blank is 0, anything else as above, and a
        // refusal the caller can tell from 0.
        const QVariant voucherRead = readAmount(typed);
        const std::optional<double> voucherDouble = readAmountValue(typed);
        // The row for empty text expects a refusal in value, which holds for readTypedNumber but
        // not for the voucher readers, so it needs its own branch.
        if (typed.isEmpty()) {
            QCOMPARE(voucherRead, QVariant(qlonglong(0)));
            QCOMPARE(voucherDouble, std::optional<double>(0.0));
        } else {
            QCOMPARE(voucherRead.isValid(), value.isValid());
            QCOMPARE(voucherDouble.has_value(), value.isValid());
            if (value.isValid()) {
                QCOMPARE(voucherRead.toDouble(), value.toDouble());
                QCOMPARE(*voucherDouble, value.toDouble());
            }
        }
        const std::optional<QString> refusal = unreadableNumberRefusal(QStringLiteral("Amount"), typed);
        // A refusal message exists just for text that is there but can't be read: "12a" and "-"
        // give one, "" and "0" give none.
        QCOMPARE(refusal.has_value(), !typed.isEmpty() && !value.isValid());
        if (refusal)
            QCOMPARE(*refusal, AppLocalizations::of().numberUnreadable(QStringLiteral("Amount")));
        // The amount box lets a readable text stand and never takes a refused
        // one as finished input.
        AmountValidator validator(nullptr, true);
        // validate() takes text and position by reference and may change them. The copy keeps
        // typed as fetched for the check after it.
        QString text = typed;
        int pos = int(text.size());
        const QValidator::State state = validator.validate(text, pos);
        if (value.isValid())
            QCOMPARE(state, QValidator::Acceptable);
        else if (!typed.isEmpty())
            QVERIFY(state != QValidator::Acceptable);
    }

    // Acceptable is finished input, Intermediate may still become a number, and Invalid can't, so
    // a line edit drops the key that led to it.
    void validatorLetsTypeOnlyNumbers_data()
    {
        QTest::addColumn<bool>("allowMinus");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("state");
        QTest::newRow("empty") << false << QString() << int(QValidator::Acceptable);
        QTest::newRow("persian") << false << QStringLiteral("۱۲۳۴٫۵") << int(QValidator::Acceptable);
        QTest::newRow("arabic-indic") << false << QStringLiteral("١٬٢٣٤") << int(QValidator::Acceptable);
        // "5,0" lacks two digits of its group but could grow into "5,000", so it has to stay
        // typeable. Making it Invalid would block typing grouped numbers by hand.
        QTest::newRow("half a group") << false << QStringLiteral("5,0") << int(QValidator::Intermediate);
        QTest::newRow("trailing point") << false << QStringLiteral("12.") << int(QValidator::Acceptable);
        QTest::newRow("letter") << false << QStringLiteral("12a") << int(QValidator::Invalid);
        QTest::newRow("two points") << false << QStringLiteral("1.2.") << int(QValidator::Invalid);
        // The same "-5" is Invalid or Acceptable depending on allowMinus alone. With a minus
        // allowed, a lone "-" is Intermediate, as digits may follow.
        QTest::newRow("minus refused") << false << QStringLiteral("-5") << int(QValidator::Invalid);
        QTest::newRow("minus taken") << true << QStringLiteral("-5") << int(QValidator::Acceptable);
        QTest::newRow("minus alone") << true << QStringLiteral("-") << int(QValidator::Intermediate);
    }

    // The cursor position is set to the end of the text, as it stands after the last key typed.
    void validatorLetsTypeOnlyNumbers()
    {
        QFETCH(bool, allowMinus);
        QFETCH(QString, typed);
        QFETCH(int, state);
        AmountValidator validator(nullptr, allowMinus);
        int pos = int(typed.size());
        QCOMPARE(int(validator.validate(typed, pos)), state);
    }

    // An amount box shows the language's digits and marks, whichever keyboard
    // typed them, and hands its controller Latin digits that the reader reads
    // as the same number.
    void amountFieldShowsTheLanguagesDigits_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("held");
        QTest::addColumn<QVariant>("value"); // invalid: unreadable
        QTest::newRow("Persian keys, English") << "en_US" << "۱۲۳۴٫۵" << "1234.5" << "1234.5" << QVariant(1234.5);
        // The typed comma and point are shown as ٬ and ٫, while the controller gets them back in
        // Latin form. The group mark is kept and not stripped, so held is "1,250.5".
        QTest::newRow("Latin keys, Persian") << "fa_IR" << "1,250.5" << "۱٬۲۵۰٫۵" << "1,250.5" << QVariant(1250.5);
        QTest::newRow("Persian keys, Persian") << "fa_IR" << "۱٬۲۵۰٫۵" << "۱٬۲۵۰٫۵" << "1,250.5" << QVariant(1250.5);
        QTest::newRow("mixed keys, Persian") << "fa_IR" << "1۲5٫0" << "۱۲۵٫۰" << "125.0" << QVariant(125.0);
        QTest::newRow("Arabic-Indic keys, Arabic") << "ar" << "١٢٥٠٫٥" << "١٢٥٠٫٥" << "1250.5" << QVariant(1250.5);
        QTest::newRow("Latin keys, Arabic") << "ar" << "1250.5" << "١٢٥٠٫٥" << "1250.5" << QVariant(1250.5);
        QTest::newRow("Turkish marks") << "tr_TR" << "1.250,5" << "1.250,5" << "1.250,5" << QVariant(1250.5);
        // Under Turkish the Persian digits turn Latin and ٫ becomes a point, but ٬ stays as typed.
        // Both marks remain readable there, so the mixed text "1٬250.5" still gives 1250.5.
        QTest::newRow("Persian keys, Turkish") << "tr_TR" << "۱٬۲۵۰٫۵" << "1٬250.5" << "1٬250.5" << QVariant(1250.5);
        QTest::newRow("letter refused, Persian") << "fa_IR" << "1x2" << "۱۲" << "12" << QVariant(12);
        // An unfinished group stays in the box and reaches the controller, yet neither text reads
        // as a number.
        QTest::newRow("half a group, Persian") << "fa_IR" << "1,5" << "۱٬۵" << "1,5" << QVariant();
    }

    void amountFieldShowsTheLanguagesDigits()
    {
        QFETCH(QString, locale);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(QString, held);
        QFETCH(QVariant, value);
        QLocale::setDefault(QLocale(locale));
        // The field is given this controller's address, so the controller is declared first and
        // destroyed last.
        TextController text;
        AmountField field(QStringLiteral("Amount"), &text, {});
        field.show();
        field.lineEdit()->setFocus();
        keyboard_test::typeKeys(field.lineEdit(), keys);
        QCOMPARE(field.lineEdit()->text(), shown);
        QCOMPARE(text.text(), held);
        // Typing went on at the end each time.
        QCOMPARE(field.lineEdit()->cursorPosition(), int(shown.size()));
        // Shown and held text differ in digits and marks but must read as the same number: ۱٬۲۵۰٫۵
        // and 1,250.5 both give 1250.5.
        QCOMPARE(readTypedNumber(held).has_value(), value.isValid());
        QCOMPARE(readTypedNumber(shown).has_value(), value.isValid());
        if (value.isValid()) {
            QCOMPARE(*readTypedNumber(held), value.toDouble());
            QCOMPARE(*readTypedNumber(shown), value.toDouble());
        }
    }

    // A figure the controller writes (from a record) shows in the language's
    // digits; a disabled amount reads grouped as before.
    void amountFieldShowsTheControllersFigure()
    {
        QLocale::setDefault(QLocale(QStringLiteral("fa_IR")));
        TextController text;
        AmountField field(QStringLiteral("Amount"), &text, {});
        // The text is set after the field is built, so it has to arrive as a change of the
        // controller. It shows ungrouped, as it was written.
        text.setText(QStringLiteral("1250.5"));
        QCOMPARE(field.lineEdit()->text(), QStringLiteral("۱۲۵۰٫۵"));
        // Typing on after it keeps the controller in Latin digits.
        field.lineEdit()->setFocus();
        // Moves the cursor to the end without selecting, so the next key is added and doesn't
        // replace the figure: 1250.5 becomes 1250.52.
        field.lineEdit()->end(false);
        keyboard_test::typeKeys(field.lineEdit(), QStringLiteral("۲"));
        QCOMPARE(text.text(), QStringLiteral("1250.52"));
        field.lineEdit()->setEnabled(false);
        QCOMPARE(field.lineEdit()->text(), amountTextOfTyped(QStringLiteral("1250.52")));
    }

    // A disabled amount beyond what a double holds whole reads grouped from
    // its own digits, never as the double it would round to.
    void amountBeyondReachReadsItsOwnDigits_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("beyond");
        // A double holds every whole number up to 2^53 = 9007199254740992. The next one, 2^53 + 1,
        // rounds back to 2^53, so it is the first whole number marked beyond reach.
        QTest::newRow("2^53") << "en_US" << "9007199254740992" << "9,007,199,254,740,992" << false;
        QTest::newRow("2^53 + 1") << "en_US" << "9007199254740993" << "9,007,199,254,740,993" << true;
        // A fraction on top of 2^53 is out of reach as well. The closing zero goes, so ".50" is
        // shown as ".5".
        QTest::newRow("2^53 and a fraction") << "en_US" << "9007199254740992.50" << "9,007,199,254,740,992.5" << true;
        QTest::newRow("negative, grouped") << "en_US" << "-12,345,678,901,234,567" << "-12,345,678,901,234,567"
                                           << true;
        // Leading zeros don't count towards the size: this is 2^53 - 1 written with 19 digits, so
        // it stays within reach and shows without the zeros.
        QTest::newRow("leading zeros") << "en_US" << "0009007199254740991" << "9,007,199,254,740,991" << false;
        QTest::newRow("Persian") << "fa_IR" << "9007199254740993"
                                 << QStringLiteral("\u06F9\u066C\u06F0\u06F0\u06F7\u066C\u06F1\u06F9\u06F9\u066C"
                                                   "\u06F2\u06F5\u06F4\u066C\u06F7\u06F4\u06F0\u066C\u06F9\u06F9\u06F3")
                                 << true;
    }

    void amountBeyondReachReadsItsOwnDigits()
    {
        QFETCH(QString, locale);
        QFETCH(QString, held);
        QFETCH(QString, shown);
        QFETCH(bool, beyond);
        QLocale::setDefault(QLocale(locale));
        // Checks the decision apart from the display, because the shown text alone can't tell
        // which way a figure within reach was formatted.
        QCOMPARE(typedFigureBeyondReach(held), beyond);
        TextController text;
        AmountField field(QStringLiteral("Amount"), &text, {});
        text.setText(held);
        // Disabling the box is what switches it to the grouped figure. Going through a double
        // would show the 2^53 + 1 row ending in 992 instead of 993.
        field.lineEdit()->setEnabled(false);
        QCOMPARE(field.lineEdit()->text(), shown);
    }

    // A number field (a code, a count, a telephone number) shows the
    // language's digits whichever keyboard typed them and hands its controller
    // Latin ones; a text or an e-mail address stays as typed.
    void numberFieldShowsTheLanguagesDigits_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("keyboard");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("held");
        const int number = int(SystemTextFieldKeyboard::number);
        const int phone = int(SystemTextFieldKeyboard::phone);
        QTest::newRow("Latin keys, Persian") << "fa_IR" << number << "4021" << "۴۰۲۱" << "4021";
        QTest::newRow("Persian keys, Persian") << "fa_IR" << number << "۴۰۲۱" << "۴۰۲۱" << "4021";
        QTest::newRow("Arabic-Indic keys, Persian") << "fa_IR" << number << "٤٠٢١" << "۴۰۲۱" << "4021";
        QTest::newRow("mixed keys, Arabic") << "ar" << number << "4۰2١" << "٤٠٢١" << "4021";
        QTest::newRow("Persian keys, English") << "en_US" << number << "۴۰۲۱" << "4021" << "4021";
        // In a telephone number the digits change and the plus, space and hyphen stay where they
        // are.
        QTest::newRow("telephone, Persian") << "fa_IR" << phone << "+98 21-555" << "+۹۸ ۲۱-۵۵۵" << "+98 21-555";
        // A letter keeps the whole text in Latin digits, so even the typed ۸ is shown as 8 and the
        // code isn't split between two digit systems.
        QTest::newRow("code with letters stays, Persian") << "fa_IR" << number << "REG-2۸" << "REG-28" << "REG-28";
        QTest::newRow("text stays, Persian") << "fa_IR" << int(SystemTextFieldKeyboard::text) << "A12" << "A12" << "A12";
        QTest::newRow("e-mail stays, Persian")
            << "fa_IR" << int(SystemTextFieldKeyboard::email) << "a1@b2.ir" << "a1@b2.ir" << "a1@b2.ir";
    }

    void numberFieldShowsTheLanguagesDigits()
    {
        QFETCH(QString, locale);
        QFETCH(int, keyboard);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(QString, held);
        QLocale::setDefault(QLocale(locale));
        TextController text;
        SystemTextFieldOptions options;
        // The keyboard type decides whether digits are converted. It travels through the table as
        // an int, is cast back here and must be set before the field is built.
        options.keyboardType = SystemTextFieldKeyboard(keyboard);
        SystemTextField field(QStringLiteral("Number"), &text, options);
        field.show();
        field.lineEdit()->setFocus();
        keyboard_test::typeKeys(field.lineEdit(), keys);
        QCOMPARE(field.lineEdit()->text(), shown);
        QCOMPARE(text.text(), held);
        QCOMPARE(field.lineEdit()->cursorPosition(), int(shown.size()));
    }

    // A number the controller writes (a record's, a late answer's) shows in
    // the language's digits; a digit typed in its middle keeps the cursor there.
    void numberFieldKeepsTheCursor()
    {
        QLocale::setDefault(QLocale(QStringLiteral("fa_IR")));
        TextController text;
        SystemTextFieldOptions options;
        options.keyboardType = SystemTextFieldKeyboard::number;
        SystemTextField field(QStringLiteral("Number"), &text, options);
        field.show();
        text.setText(QStringLiteral("1250"));
        QCOMPARE(field.lineEdit()->text(), QStringLiteral("۱۲۵۰"));
        field.lineEdit()->setFocus();
        // The cursor goes between ۲ and ۵. Typing 7 gives ۱۲۷۵۰ with the cursor at 3, right after
        // the new digit; a rewrite of the text that lost the position would leave it at the end,
        // at 5.
        field.lineEdit()->setCursorPosition(2);
        keyboard_test::typeKeys(field.lineEdit(), QStringLiteral("7"));
        QCOMPARE(field.lineEdit()->text(), QStringLiteral("۱۲۷۵۰"));
        QCOMPARE(text.text(), QStringLiteral("12750"));
        QCOMPARE(field.lineEdit()->cursorPosition(), 3);
    }
};

// The fields are widgets, so the runner has to create a full application object. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstTypedNumber)
#include "tst_typed_number.moc"
