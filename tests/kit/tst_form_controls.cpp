/*
 * Exercises the form widgets one by one: text fields, drop-downs, search selects, date fields,
 * buttons, switches, accordions and tiles. Most tests build a widget with a callback that records
 * into a local variable, act on its inner Qt control with simulated keys or clicks, then compare
 * what was recorded and what is shown. Text travels both ways between a text field and its
 * TextController, while the other fields report a choice through their callback. The language is
 * set to English once, and init() puts an empty fake settings store in the container before each
 * test row. What a callback or field refers to is generally declared before the widget, so that it
 * outlives it.
 */
#include "app_language.h"
#include "core/container/get_it.h"
#include "fake_plugins.h"
#include "presentation/widgets/overlays/activity_indicator.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/sheets/jalali_date_dialog.h"
#include "presentation/widgets/sheets/search_select_sheet.h"
#include "presentation/widgets/page/system_accordion.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/page/system_tile.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "screen_reader.h"

#include <QAccessible>
#include <QComboBox>
#include <QtTest>

namespace {
// The label callback handed to the search selects. A value that is no map, or a map without
// "label", gives an empty string and not an error.
QString label(const QVariant &v)
{
    return v.toMap().value(QStringLiteral("label")).toString();
}

// Builds the id and label map that label() reads back, the shape of an entry in m_items.
QVariant item(int id, const QString &text)
{
    return QVariantMap{{QStringLiteral("id"), id}, {QStringLiteral("label"), text}};
}

// Lets a test name just the options it changes, inside the constructor call; the others keep their
// defaults. The setter runs at once, so it may capture locals by reference. A callback it stores
// in the options is kept longer, and what that callback captures must outlive the field.
SystemTextField::Options options(const std::function<void(SystemTextField::Options &)> &set)
{
    SystemTextField::Options o;
    set(o);
    return o;
}

// A busy flag a controller would own.
class BusyOwner : public QObject
{
    Q_OBJECT
public:
    bool busy = false;
    void setBusy(bool b)
    {
        // The flag changes before the signal goes out, because changed() carries no value and a
        // listener reads the flag back while it is being notified.
        busy = b;
        emit changed();
    }
signals:
    void changed();
};
} // namespace

class TstFormControls : public QObject
{
    Q_OBJECT
private:
    // The tests lean on this order and these words: index 1 is Euro, index 2 is Iran Rial, and
    // "Dollar" ends one label and starts another, which tells a filter with a trailing blank from
    // one without.
    QVariantList m_items{item(1, QStringLiteral("US Dollar")), item(2, QStringLiteral("Euro")),
                         item(3, QStringLiteral("Iran Rial")), item(4, QStringLiteral("Dollar Canada"))};

private slots:
    // English numbers and texts, as the program sets them, whatever the machine's locale.
    void initTestCase() { app_language::use(QStringLiteral("en")); }
    void init()
    {
        getIt.reset();
        // No "calendar_type" is written to this store, so the date field tests below see the
        // calendar used when none is set, the Jalali one.
        getIt.registerSingleton<SettingsStorePlugin>(std::make_shared<FakeSettingsStore>());
    }
    void cleanupTestCase() { getIt.reset(); }

    void textFieldBindsBothWays()
    {
        TextController controller(QStringLiteral("start"));
        QStringList changes;
        SystemTextField field(QStringLiteral("Name"), &controller,
                              options([&](SystemTextField::Options &o) { o.onChanged = [&](const QString &t) { changes << t; }; }));
        QCOMPARE(field.lineEdit()->text(), QStringLiteral("start"));
        // Emptying the editor from code is not reported: the list checked below starts with "a"
        // and has no empty string before it. Only the typed changes reach onChanged, one for each
        // key.
        field.lineEdit()->clear();
        QTest::keyClicks(field.lineEdit(), QStringLiteral("ab"));
        QCOMPARE(controller.text(), QStringLiteral("ab"));
        QCOMPARE(changes, (QStringList{QStringLiteral("a"), QStringLiteral("ab")}));
        // The other direction: a text set on the controller must show in the editor without a key
        // being pressed.
        controller.setText(QStringLiteral("from controller"));
        QCOMPARE(field.lineEdit()->text(), QStringLiteral("from controller"));
    }

    void textFieldOptions()
    {
        TextController controller;
        SystemTextField field(QStringLiteral("Code"), &controller,
                              options([](SystemTextField::Options &o) {
                                  o.obscureText = true;
                                  o.maxLength = 4;
                                  o.textDirection = Qt::LeftToRight;
                                  o.required = true;
                              }));
        QCOMPARE(field.label()->text(), QStringLiteral("Code *"));
        QCOMPARE(field.lineEdit()->echoMode(), QLineEdit::Password);
        // Six keys against a limit of four: "1234" stays and the last two are dropped before they
        // reach the controller.
        QTest::keyClicks(field.lineEdit(), QStringLiteral("123456"));
        QCOMPARE(controller.text(), QStringLiteral("1234"));
        QCOMPARE(field.lineEdit()->layoutDirection(), Qt::LeftToRight);
        // Hiding the text, limiting it or requiring it leaves the keyboard type at plain text; in
        // the next test more than one line changes it.
        QCOMPARE(field.keyboardType(), SystemTextField::KeyboardType::text);
    }

    void multiLineFieldStopsAtMaxLength()
    {
        TextController controller;
        SystemTextField field(QStringLiteral("Notes"), &controller,
                              options([](SystemTextField::Options &o) {
                                  // More than one line makes the field use a text edit in place of
                                  // a line edit, so textEdit() is the editor to ask for here.
                                  o.maxLines = 3;
                                  o.maxLength = 5;
                              }));
        QVERIFY(field.textEdit());
        QCOMPARE(field.keyboardType(), SystemTextField::KeyboardType::multiline);
        // Qt's multi-line editors have no maximum length of their own, so the field has to enforce
        // it. Controller and editor are both compared, since cutting just one of them would leave
        // the two apart: "abcdefg" must be "abcde" in each.
        QTest::keyClicks(field.textEdit(), QStringLiteral("abcdefg"));
        QCOMPARE(controller.text(), QStringLiteral("abcde"));
        QCOMPARE(field.textEdit()->toPlainText(), QStringLiteral("abcde"));
    }

    void textFieldSubmitsOnEnter()
    {
        TextController controller;
        int submitted = 0;
        SystemTextField field(QStringLiteral("Search"), &controller,
                              options([&](SystemTextField::Options &o) { o.onSubmitted = [&] { ++submitted; }; }));
        QTest::keyClick(field.lineEdit(), Qt::Key_Return);
        QCOMPARE(submitted, 1);
    }

    void dropdownSelection_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("index");
        QTest::newRow("among items") << QVariant(1) << 1;
        // A value missing from the items, like an empty one, selects nothing (-1) and does not
        // fall back to the first item.
        QTest::newRow("not among items") << QVariant(7) << -1;
        QTest::newRow("none") << QVariant() << -1;
    }

    void dropdownSelection()
    {
        QFETCH(QVariant, value);
        QFETCH(int, index);
        QVariant chosen;
        SystemDropdown dropdown(QStringLiteral("Type"), value, {0, 1, 2},
                                [&](const QVariant &v) { chosen = v; },
                                [](const QVariant &v) { return QStringLiteral("Type %1").arg(v.toInt()); });
        QCOMPARE(dropdown.selectedIndex(), index);
        // With nothing selected the box shows its caption as the placeholder.
        if (index < 0)
            QCOMPARE(dropdown.comboBox()->placeholderText(), QStringLiteral("Type"));
        // Sent by hand as if the user had picked the third row. The callback receives the value of
        // that item; here the values 0, 1, 2 equal their indexes.
        emit dropdown.comboBox()->activated(2);
        QCOMPARE(chosen, QVariant(2));
    }

    void fieldsAreNamedByTheirCaptions_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("required");
        QTest::addColumn<QString>("name");
        QTest::newRow("drop-down") << "dropdown" << false << "Deposit type";
        QTest::newRow("search select") << "select" << false << "Currency";
        QTest::newRow("text field") << "text" << false << "Remark";
        QTest::newRow("required text field") << "text" << true << "Amount *";
    }

    // A screen reader hears the caption (with a required field's mark), not the value.
    void fieldsAreNamedByTheirCaptions()
    {
        QFETCH(QString, kind);
        QFETCH(bool, required);
        QFETCH(QString, name);
        // The field adds the mark itself when required is set, so it is given the bare caption:
        // "Amount *" loses two characters and goes in as "Amount".
        const QString caption = name.endsWith(QStringLiteral(" *")) ? name.chopped(2) : name;
        std::unique_ptr<QWidget> field;
        // The inner control that a screen reader asks for its name. It belongs to the field, so
        // this pointer owns nothing.
        QWidget *editor = nullptr;
        QString value;
        TextController controller;
        if (kind == QLatin1String("dropdown")) {
            value = QStringLiteral("Known deposit");
            auto *dropdown = new SystemDropdown(caption, 1, {0, 1}, {}, [](const QVariant &v) {
                return v.toInt() ? QStringLiteral("Known deposit") : QStringLiteral("Unknown deposit");
            });
            field.reset(dropdown);
            editor = dropdown->comboBox();
        } else if (kind == QLatin1String("select")) {
            value = QStringLiteral("Euro");
            auto *select = new SystemSearchSelect(caption, item(2, value), m_items, label, {});
            field.reset(select);
            editor = select->box();
        } else {
            value = QStringLiteral("12");
            controller.setText(value);
            auto *text = new SystemTextField(caption, &controller,
                                             options([&](SystemTextField::Options &o) { o.required = required; }));
            field.reset(text);
            editor = text->lineEdit();
        }
        field->show();
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(editor);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), name);
        // Guards against a control that announces its content as its name, such as "Euro" where
        // "Currency" is meant.
        QVERIFY(accessible->text(QAccessible::Name) != value);
        // The box of the search select is checked by its name alone; the other two must also
        // report their content as the accessible value.
        if (kind != QLatin1String("select"))
            QCOMPARE(accessible->text(QAccessible::Value), value);
    }

    // The drop-down shows it drops down: a chevron at its trailing end, in both directions.
    // A screen reader on Linux speaks a drop-down's value from the selected
    // item under it: the text shown, after the arrows, a load or new items.
    void dropdownSpeaksItsChosenValue_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("shown");
        // An empty step matches none of the branches below, so this row checks the value the
        // drop-down was built with.
        QTest::newRow("as opened") << QString() << QStringLiteral("Known deposit");
        QTest::newRow("arrow down") << QStringLiteral("down") << QStringLiteral("Cash deposit");
        QTest::newRow("arrow up") << QStringLiteral("up") << QStringLiteral("Unknown deposit");
        QTest::newRow("a load") << QStringLiteral("load") << QStringLiteral("Cash deposit");
        QTest::newRow("a load of nothing chosen") << QStringLiteral("clear") << QString();
        QTest::newRow("new items") << QStringLiteral("items") << QStringLiteral("Cheque deposit");
    }
    void dropdownSpeaksItsChosenValue()
    {
        QFETCH(QString, step);
        QFETCH(QString, shown);
        const QStringList names{QStringLiteral("Unknown deposit"), QStringLiteral("Known deposit"),
                                QStringLiteral("Cash deposit"), QStringLiteral("Cheque deposit")};
        // The values are indexes into names. It starts on 1, "Known deposit", so one step down is
        // 2, "Cash deposit", and one step up is 0, "Unknown deposit".
        SystemDropdown dropdown(QStringLiteral("Deposit type"), 1, {0, 1, 2}, {},
                                [names](const QVariant &v) { return names.value(v.toInt()); });
        dropdown.show();
        QComboBox *box = dropdown.comboBox();
        // The keys go to the closed box and change its item directly. The steps after them change
        // the drop-down from code, and setItems replaces the list and the value in one call: {1,
        // 3} with 3 chosen shows "Cheque deposit".
        if (step == QLatin1String("down"))
            QTest::keyClick(box, Qt::Key_Down);
        else if (step == QLatin1String("up"))
            QTest::keyClick(box, Qt::Key_Up);
        else if (step == QLatin1String("load"))
            dropdown.setValue(2);
        else if (step == QLatin1String("clear"))
            dropdown.setValue(QVariant());
        else if (step == QLatin1String("items"))
            dropdown.setItems({1, 3}, 3);
        QCOMPARE(box->currentText(), shown);
        QCOMPARE(screen_reader::spokenName(box), QStringLiteral("Deposit type"));
        // The value is compared along two paths, the helper's spoken value and the interface's own
        // Value text. Both must follow the text on screen, and when nothing is chosen both must be
        // empty.
        QCOMPARE(screen_reader::spokenValue(box), shown);
        QCOMPARE(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Value), shown);
    }

    void dropdownDrawsItsChevron_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("left to right") << Qt::LeftToRight;
        QTest::newRow("right to left") << Qt::RightToLeft;
    }

    void dropdownDrawsItsChevron()
    {
        QFETCH(Qt::LayoutDirection, direction);
        SystemDropdown dropdown(QStringLiteral("Type"), 0, {0, 1}, {}, {});
        dropdown.setLayoutDirection(direction);
        dropdown.resize(300, 80);
        dropdown.show();
        // The position is read further down, so the window has to be on screen and laid out first.
        QVERIFY(QTest::qWaitForWindowExposed(&dropdown));
        auto *chevron = dropdown.comboBox()->findChild<QLabel *>(QStringLiteral("dropdownChevron"));
        QVERIFY(chevron);
        QVERIFY(chevron->isVisible());
        QVERIFY(!chevron->pixmap().isNull());
        const QRect box = dropdown.comboBox()->rect();
        QVERIFY(box.contains(chevron->geometry()));
        // The trailing end is the right half when reading left to right and the left half when
        // reading right to left. Centres are compared, so the exact margin is free to change.
        const bool trailing = direction == Qt::LeftToRight ? chevron->geometry().center().x() > box.center().x()
                                                           : chevron->geometry().center().x() < box.center().x();
        QVERIFY(trailing);
    }

    // An "&" of a key table's text is shown, never taken as a mnemonic.
    void ampersandIsShown()
    {
        const QString text = QStringLiteral("Cash & Cheque");
        CustomButton button(ButtonType::greenOutline, text, [] {});
        // In a Qt button text a single "&" marks a shortcut letter and is not drawn; a doubled one
        // is drawn as one "&". The accessible name below must still carry the plain text with a
        // single sign.
        QVERIFY(QKeySequence::mnemonic(button.button()->text()).isEmpty());
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button.button());
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), text);
        // Being busy takes the text off the button, so coming back has to put it on again with the
        // sign still doubled.
        button.setBusy(true);
        button.setBusy(false);
        QVERIFY(QKeySequence::mnemonic(button.button()->text()).isEmpty());
        // Removing the doubled sign leaves the two blanks that stood around it. Had the sign been
        // single, it would remain here and the comparison would fail.
        QCOMPARE(button.button()->text().remove(QStringLiteral("&&")), QStringLiteral("Cash  Cheque"));
    }

    void searchSelectShows_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("empty");
        QTest::newRow("a value") << item(2, QStringLiteral("Euro")) << "Euro" << false;
        QTest::newRow("no value") << QVariant() << "—" << true;
        // A value whose label is empty is shown like no value at all: a dash, with the "empty"
        // property set.
        QTest::newRow("empty label") << item(9, QString()) << "—" << true;
    }

    void searchSelectShows()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        QFETCH(bool, empty);
        SystemSearchSelect select(QStringLiteral("Currency"), value, m_items, label, {});
        QCOMPARE(select.valueLabel()->text(), shown);
        QCOMPARE(select.valueLabel()->property("empty").toBool(), empty);
    }

    void sheetFilter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("nothing typed") << "" << QStringList{"US Dollar", "Euro", "Iran Rial", "Dollar Canada"};
        // "Euro" holds no blank and is still listed, so a text of blanks alone counts as nothing
        // typed.
        QTest::newRow("a blank") << " " << QStringList{"US Dollar", "Euro", "Iran Rial", "Dollar Canada"};
        QTest::newRow("case blind") << "dollar" << QStringList{"US Dollar", "Dollar Canada"};
        // Once there are letters the text is not trimmed: "dollar " matches "Dollar Canada" but
        // not "US Dollar", which ends without a blank.
        QTest::newRow("trailing blank must match") << "dollar " << QStringList{"Dollar Canada"};
        QTest::newRow("no match") << "yen" << QStringList{};
    }

    void sheetFilter()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, labels);
        SearchSelectSheet sheet(QStringLiteral("Currency"), m_items, QVariant(), label, false);
        QTest::keyClicks(sheet.searchField(), typed);
        QCOMPARE(sheet.visibleLabels(), labels);
        // The sheet itself is never shown, so isVisible() would be false in each row;
        // isVisibleTo() tells whether the label would show if the sheet did.
        QCOMPARE(sheet.emptyLabel()->isVisibleTo(&sheet), labels.isEmpty());
        QCOMPARE(sheet.emptyLabel()->text(), QStringLiteral("No items found"));
    }

    void sheetChoices_data()
    {
        QTest::addColumn<QString>("how");
        // How often the callback must run: once for a row or for clearing, not at all when the
        // sheet is left by Cancel or Escape.
        QTest::addColumn<int>("calls");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("row") << "row" << 1 << false;
        QTest::newRow("clear") << "clear" << 1 << true;
        QTest::newRow("cancel") << "cancel" << 0 << false;
        QTest::newRow("escape") << "escape" << 0 << false;
    }

    void sheetChoices()
    {
        QFETCH(QString, how);
        QFETCH(int, calls);
        QFETCH(bool, cleared);
        QWidget window;
        window.resize(600, 800);
        window.show();
        // Keeps three outcomes apart: no entry means the sheet was left, an entry with an empty
        // optional means the value was cleared, and an entry with a value is a choice.
        QList<std::optional<QVariant>> received;
        SystemSearchSelect select(QStringLiteral("Currency"), item(2, QStringLiteral("Euro")), m_items, label,
                                  [&](const std::optional<QVariant> &v) { received << v; },
                                  SystemSearchSelect::Options{true, true}, &window);
        // Returns while the sheet is still open, so the test can go on to act on it.
        SearchSelectSheet *sheet = select.openSheet();
        QVERIFY(sheet);
        QVERIFY(sheet->isVisible());
        // The sheet takes 78 percent of the window's height: 800 * 0.78 = 624.
        QCOMPARE(sheet->height(), int(window.height() * 0.78));
        if (how == QLatin1String("row")) {
            QListWidgetItem *row = sheet->list()->item(2);
            // visualItemRect is given in the viewport's coordinates, so the click goes to the
            // viewport and not to the list around it.
            QTest::mouseClick(sheet->list()->viewport(), Qt::LeftButton, {},
                              sheet->list()->visualItemRect(row).center());
        } else if (how == QLatin1String("clear")) {
            QTest::mouseClick(sheet->clearButton(), Qt::LeftButton);
            // The sheet answers a clear with this marker text, and the select turns it into the
            // empty optional checked below.
            QCOMPARE(sheet->result(), QVariant(QStringLiteral("__clear__")));
        } else if (how == QLatin1String("cancel")) {
            QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
        } else {
            QTest::keyClick(sheet, Qt::Key_Escape);
        }
        QCOMPARE(received.size(), calls);
        if (calls) {
            QCOMPARE(received.constFirst().has_value(), !cleared);
            if (!cleared)
                QCOMPARE(label(*received.constFirst()), QStringLiteral("Iran Rial"));
        }
    }

    void currentRowIsMarked()
    {
        // The current value is a map made afresh, so its row is found by what the map holds and
        // not by its being the same object as in m_items.
        SearchSelectSheet sheet(QStringLiteral("Currency"), m_items, item(2, QStringLiteral("Euro")), label, false);
        // The last constructor argument is false, and the clear button is then absent (null), not
        // merely hidden.
        QVERIFY(!sheet.clearButton());
        QCOMPARE(sheet.list()->item(1)->font().weight(), QFont::ExtraBold);
        QCOMPARE(sheet.list()->item(0)->font().weight(), QFont::DemiBold);
    }

    void disabledSelectDoesNotOpen()
    {
        int calls = 0;
        SystemSearchSelect select(QStringLiteral("Bank"), QVariant(), m_items, label,
                                  [&](const std::optional<QVariant> &) { ++calls; },
                                  SystemSearchSelect::Options{false, false});
        select.show();
        // Both ways in are tried: the direct call gives back null, and a click on the box must
        // leave no modal widget open.
        QVERIFY(!select.openSheet());
        QTest::mouseClick(select.box(), Qt::LeftButton);
        QVERIFY(!QApplication::activeModalWidget());
        // The chevron is drawn in the light slate of a disabled field.
        const QImage chevron = select.chevron()->pixmap().toImage();
        QSet<QRgb> inked;
        for (int y = 0; y < chevron.height(); ++y) {
            for (int x = 0; x < chevron.width(); ++x) {
                // Smoothed edges are partly transparent, so only fully opaque pixels are
                // collected; the set must then hold exactly one colour. A pixmap with no opaque
                // pixel fails too, as its set would be empty.
                if (qAlpha(chevron.pixel(x, y)) == 255)
                    inked.insert(chevron.pixel(x, y));
            }
        }
        QCOMPARE(inked, QSet<QRgb>{qRgb(148, 163, 184)});
    }

    void dateFieldShowsChosenCalendar_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QDate>("initial");
        // The value is a Gregorian ISO date and the shown text its Jalali form; 2024-03-20 is the
        // first day of 1403.
        QTest::newRow("server date") << "2024-03-20" << "1403/01/01" << QDate(2024, 3, 20);
        QTest::newRow("empty") << "" << "—" << QDate::currentDate();
        // A text that is no date is shown as it came, not replaced by the dash, and the picker
        // then starts from today, as it does for an empty value.
        QTest::newRow("does not parse") << "soon" << "soon" << QDate::currentDate();
    }

    void dateFieldShowsChosenCalendar()
    {
        QFETCH(QString, value);
        QFETCH(QString, shown);
        QFETCH(QDate, initial);
        SystemDateField field(QStringLiteral("Date"), value, {});
        QCOMPARE(field.valueLabel()->text(), shown);
        QCOMPARE(field.initialDate(), initial);
    }

    void dateFieldPassesServerDate()
    {
        QString changed;
        SystemDateField field(QStringLiteral("Date"), QStringLiteral("2024-03-20"),
                              [&](const QString &d) { changed = d; });
        field.show();
        // Queued before the click, so it runs from the event loop once the dialog is up and is the
        // active modal widget.
        QTimer::singleShot(0, [] {
            auto *dialog = qobject_cast<JalaliDateDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // Day 5 of 1403/01 is four days after 2024-03-20, hence the 2024-03-24 expected below.
            dialog->chooseDay(5);
            dialog->accept();
        });
        QTest::mouseClick(field.box(), Qt::LeftButton);
        // The choice was made in the Jalali calendar but is handed on in the value's own Gregorian
        // form. It may arrive after the click returns, so the comparison is retried.
        QTRY_COMPARE(changed, QStringLiteral("2024-03-24"));
    }

    void disabledDateFieldIgnoresTaps()
    {
        SystemDateField field(QStringLiteral("Date"), QString(), {}, false);
        field.show();
        QTest::mouseClick(field.box(), Qt::LeftButton);
        // Lets queued events run, so that a dialog opened with a delay would be noticed too.
        QCoreApplication::processEvents();
        QVERIFY(!QApplication::activeModalWidget());
    }

    void busyButtonIgnoresPresses()
    {
        int presses = 0;
        CustomButton button(ButtonType::greenFill, QStringLiteral("Save"), [&] { ++presses; });
        button.show();
        QTest::mouseClick(button.button(), Qt::LeftButton);
        QCOMPARE(presses, 1);
        // Two more presses while busy must leave the count at 1. The indicator takes the place of
        // the text, which is empty until the button is idle again.
        button.setBusy(true);
        QTest::mouseClick(button.button(), Qt::LeftButton);
        QTest::mouseClick(button.button(), Qt::LeftButton);
        QCOMPARE(presses, 1);
        QVERIFY(button.indicator()->isVisible());
        QVERIFY(button.button()->text().isEmpty());
    }

    void buttonFollowsBusyObservable()
    {
        BusyOwner owner;
        CustomButton button(ButtonType::greenOutline, QStringLiteral("Print"), [] {});
        // The signal says only that something changed; the button calls the given function to
        // learn the state. Signals within one thread are delivered directly, so isBusy() can be
        // checked right after setBusy().
        button.bindBusy(&owner, &BusyOwner::changed, [&] { return owner.busy; });
        button.show();
        QVERIFY(!button.isBusy());
        owner.setBusy(true);
        QVERIFY(button.isBusy());
        QVERIFY(button.indicator()->isVisible());
        owner.setBusy(false);
        QCOMPARE(button.button()->text(), QStringLiteral("Print"));
    }

    // An empty callback is what disables the button. The last argument is its width in pixels, and
    // the "buttonType" property carries the type's name as text.
    void buttonWithoutActionIsDisabled()
    {
        CustomButton button(ButtonType::redOutline, QStringLiteral("Delete"), {}, 120);
        QVERIFY(!button.button()->isEnabled());
        QCOMPARE(button.button()->width(), 120);
        QCOMPARE(button.button()->property("buttonType").toString(), QStringLiteral("redOutline"));
    }

    void switchAccordionAndTile()
    {
        QList<bool> toggles;
        SystemSwitchTile tile(QStringLiteral("Active"), false, [&](bool on) { toggles << on; });
        tile.show();
        QTest::mouseClick(tile.toggle(), Qt::LeftButton);
        QCOMPARE(toggles, QList<bool>{true});
        // However wide a bar makes it, the switch stays beside its words, and
        // the words flip it as a check box's do.
        tile.resize(900, tile.sizeHint().height());
        // Lets the layout settle at the new width before positions are read.
        QCoreApplication::processEvents();
        // The gap from switch to words is at most 12 pixels in a tile 900 wide, and the next check
        // keeps the words to the right without overlap.
        QVERIFY(tile.titleLabel()->geometry().left() - tile.toggle()->geometry().right() <= 12);
        QVERIFY(tile.titleLabel()->geometry().left() > tile.toggle()->geometry().right());
        QTest::mouseClick(tile.titleLabel(), Qt::LeftButton);
        QCOMPARE(toggles, (QList<bool>{true, false}));
        // Only the switch is disabled, yet its words must stop working with it: the list stays at
        // two entries.
        tile.toggle()->setEnabled(false);
        QTest::mouseClick(tile.titleLabel(), Qt::LeftButton);
        QCOMPARE(toggles.size(), 2);

        auto *child = new QLabel(QStringLiteral("inside"));
        SystemAccordion accordion(QStringLiteral("More"), QStringLiteral("Optional"), {child});
        accordion.show();
        // The accordion is shown but starts closed, so its content is not visible until the header
        // is clicked.
        QVERIFY(!child->isVisible());
        QTest::mouseClick(accordion.header(), Qt::LeftButton);
        QVERIFY(child->isVisible());
        // The fourth argument opens the accordion from the start, without a click on its header.
        SystemAccordion open(QStringLiteral("Open"), QString(), {new QLabel}, true);
        QVERIFY(open.isExpanded());

        // Both tiles count into the same variable, so a total of 1 after a click on each shows
        // that the disabled one did not react.
        int taps = 0;
        SystemTile enabledTile(QStringLiteral("Buy"), QStringLiteral("›"), [&] { ++taps; });
        SystemTile disabledTile(QStringLiteral("Sell"), QStringLiteral("›"), [&] { ++taps; }, false);
        enabledTile.show();
        disabledTile.show();
        QTest::mouseClick(&enabledTile, Qt::LeftButton);
        QTest::mouseClick(&disabledTile, Qt::LeftButton);
        QCOMPARE(taps, 1);
        // A disabled tile carries a graphics effect, so the effect's presence is what is checked
        // here and not its look.
        QVERIFY(disabledTile.graphicsEffect());
    }
};

QTEST_MAIN(TstFormControls)
#include "tst_form_controls.moc"
