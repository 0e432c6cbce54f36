/*
 * Renders a gallery of form controls, page bodies and dialogs, once in English left to right and
 * once in Persian right to left, and fails on a bad layout or a logged warning. Each row sets
 * locale, direction and theme first and then builds the widgets, so they are created under the
 * settings being checked. While they are built, shown and grabbed, a message handler gathers
 * warnings into one shared list. A walk over the widget tree reports children that have no size or
 * stick out of their parent.
 */
#include "core/container/get_it.h"
#include "fake_plugins.h"
#include "l10n/app_localizations.h"
#include "presentation/resource/app_dimens.h"
#include "presentation/theme/app_theme.h"
#include "presentation/widgets/page/custom_app_bar.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/custom_text_field.h"
#include "presentation/widgets/sheets/date_dialog.h"
#include "presentation/widgets/overlays/item_shimmer.h"
#include "presentation/widgets/sheets/jalali_date_dialog.h"
#include "presentation/widgets/fields/ops_choice_bar.h"
#include "presentation/widgets/fields/ops_field_pair.h"
#include "presentation/widgets/page/ops_form_section.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/fields/ops_rate_sign_bar.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/sheets/search_select_sheet.h"
#include "presentation/widgets/page/system_accordion.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/page/system_empty_body.h"
#include "presentation/widgets/page/system_error_body.h"
#include "presentation/widgets/page/system_loading_body.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/page/system_section_header.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/page/system_tile.h"
#include "presentation/widgets/fields/text_controller.h"

#include <QtTest>

namespace {
// A Qt message handler is a plain function and cannot capture anything, so the handler and the
// test meet in this one static list.
QStringList &warnings()
{
    static QStringList list;
    return list;
}

// Does not forward to the previous handler, so while it is installed messages are kept or dropped
// here, not printed. Only warnings and critical messages are kept.
void collect(QtMsgType type, const QMessageLogContext &, const QString &msg)
{
    // The offscreen platform cannot pass size hints on; that is no fault of ours.
    if ((type == QtWarningMsg || type == QtCriticalMsg) && !msg.contains(QLatin1String("propagateSizeHints")))
        warnings() << msg;
}

// Every visible child inside its parent, nothing of zero size.
QStringList layoutFaults(QWidget *root)
{
    QStringList faults;
    // The search is recursive, so each descendant is measured against its own direct parent, not
    // against the root.
    const QList<QWidget *> all = root->findChildren<QWidget *>();
    for (QWidget *w : all) {
        // Skips what would stay hidden even with the root shown, and child windows, whose geometry
        // is not in the parent's coordinates.
        if (!w->isVisibleTo(root) || w->isWindow())
            continue;
        QWidget *parent = w->parentWidget();
        // Scrolled content may be larger than its viewport.
        if (parent && parent->objectName() == QLatin1String("qt_scrollarea_viewport"))
            continue;
        // A scroll area places its viewport and scroll bars itself. Widgets deeper inside the
        // scrolled content are still checked against their own parents.
        if (parent && parent->inherits("QAbstractScrollArea"))
            continue;
        // Both rectangles are in the parent's coordinates. In a parent 100 wide, a child at x 90
        // with width 20 reaches 109 and is reported, while one that fills the parent exactly
        // passes.
        if (w->width() <= 0 || w->height() <= 0)
            faults << QStringLiteral("%1 (%2) has no size").arg(w->metaObject()->className(), w->objectName());
        else if (parent && !parent->rect().contains(w->geometry()))
            faults << QStringLiteral("%1 (%2) outside %3").arg(w->metaObject()->className(), w->objectName(),
                                                              parent->metaObject()->className());
    }
    return faults;
}

QString label(const QVariant &v)
{
    return v.toString();
}

SystemTextField::Options amountOptions()
{
    SystemTextField::Options o;
    o.textDirection = Qt::LeftToRight;
    o.required = true;
    return o;
}

SystemTextField::Options notesOptions()
{
    SystemTextField::Options o;
    o.maxLines = 3;
    return o;
}
} // namespace

class TstKitGallery : public QObject
{
    Q_OBJECT
private:
    // One controller is handed to all three text fields. As a member it outlives the page, which
    // is a local of the test function.
    TextController m_text{QStringLiteral("12,500")};

    // Makes new widgets on each call, since every data row builds and destroys its own page.
    // English and Persian labels are mixed, so both scripts are laid out in both directions.
    QList<QWidget *> controls()
    {
        const QVariantList items{QStringLiteral("US Dollar"), QStringLiteral("دلار"), QStringLiteral("Euro")};
        QList<QWidget *> list{
            new SystemSectionHeader(QStringLiteral("Header / سربرگ")),
            new SystemTextField(QStringLiteral("Amount"), &m_text, amountOptions()),
            new SystemTextField(QStringLiteral("Notes"), &m_text, notesOptions()),
            new CustomTextField(&m_text, QStringLiteral("Search")),
            new SystemDropdown(QStringLiteral("Type"), 1, {0, 1}, {},
                               [](const QVariant &v) { return QStringLiteral("Option %1").arg(v.toInt()); }),
            new SystemSearchSelect(QStringLiteral("Currency"), items.at(1), items, label, {}),
            new SystemDateField(QStringLiteral("Date"), QStringLiteral("2024-03-20"), {}),
            new SystemSwitchTile(QStringLiteral("Active"), true, {}),
            new SystemAccordion(QStringLiteral("More"), QStringLiteral("Optional"),
                                {new QLabel(QStringLiteral("inside"))}, true),
            new SystemTile(QStringLiteral("Buy and sell"), QStringLiteral("chevron_right"), [] {}),
            new OpsFieldPair(new SystemDateField(QStringLiteral("From"), QString(), {}),
                             new SystemDateField(QStringLiteral("To"), QString(), {})),
            new OpsChoiceBar({{QStringLiteral("Cash"), 1}, {QStringLiteral("نقد"), 2}}, 1, [](const QVariant &) {}),
            new OpsRateSignBar(0, [](int) {}),
            new PermissionGate(QStringLiteral("createCustomer"), QStringLiteral("create"),
                               new CustomButton(ButtonType::greenOutline, QStringLiteral("New"), [] {})),
            new ItemShimmer(40),
        };
        auto *busy = new CustomButton(ButtonType::redOutline, QStringLiteral("Delete"), [] {});
        busy->setBusy(true);
        list << busy;
        return list;
    }

private slots:
    void initTestCase()
    {
        getIt.reset();
        getIt.registerSingleton<SettingsStorePlugin>(std::make_shared<FakeSettingsStore>());
        // Has to come before the call that logs the line. QtTest also fails the function if an
        // expected message never arrives.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^Device Size")));
        AppDimens::initAppDimen(QSizeF(1024, 700));
    }
    // Puts back application-wide state that the rows changed and empties the container.
    void cleanupTestCase()
    {
        AppLocalizations::setCurrentLocale(QStringLiteral("en"));
        qApp->setStyleSheet({});
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        getIt.reset();
    }

    void rendersWithoutLayoutFaults_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("english") << "en" << Qt::LeftToRight;
        QTest::newRow("persian") << "fa" << Qt::RightToLeft;
    }

    void rendersWithoutLayoutFaults()
    {
        QFETCH(QString, language);
        QFETCH(Qt::LayoutDirection, direction);
        const bool persian = language == QLatin1String("fa");
        // These settings are application-wide, so each row sets them all and takes nothing over
        // from the row before.
        AppLocalizations::setCurrentLocale(language);
        QLocale::setDefault(QLocale(language));
        QGuiApplication::setLayoutDirection(direction);
        AppThemes::appTheme(QLocale(language)).applyTo(*qApp);

        // Drops what the previous row left. The handler goes in before the first widget is made,
        // so warnings from constructors count too.
        warnings().clear();
        const QtMessageHandler previous = qInstallMessageHandler(collect);

        // A form page: scaffold, shell, sections of every control.
        auto *section = new OpsFormSection(QStringLiteral("Section"), controls());
        auto *shell = new OpsFormShell({section}, new CustomButton(ButtonType::greenFill, QStringLiteral("Save"), [] {}));
        SystemPageScaffold page(QStringLiteral("Gallery"), shell, {}, []() -> QCoro::Task<void> { co_return; });
        page.resize(1024, 1400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCoreApplication::processEvents();
        // Grabbing runs the paint code, so warnings raised while painting are collected; the
        // picture itself is not used.
        page.grab();

        // The standard bodies and the dialogs, each on its own.
        QList<QWidget *> alone{new SystemLoadingBody, new SystemErrorBody(QStringLiteral("Failed"), [] {}),
                               new SystemEmptyBody(QStringLiteral("Empty"), QStringLiteral("New"), [] {}),
                               new ConfirmDialog(QStringLiteral("Delete?"), QStringLiteral("Sure?")),
                               new JalaliDateDialog(QDate(2024, 3, 20)), new DateDialog(QDate(2024, 3, 20)),
                               new SearchSelectSheet(QStringLiteral("Currency"), {QStringLiteral("A")}, {}, label,
                                                     true)};
        for (QWidget *w : alone) {
            // Takes the larger value in each dimension: a hint of 500 by 200 becomes 500 by 300.
            w->resize(w->sizeHint().expandedTo(QSize(420, 300)));
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            w->grab();
            const QStringList faults = layoutFaults(w);
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
            // These widgets have no parent, so the loop frees them, after their last use and while
            // warnings are still collected.
            delete w;
        }
        qInstallMessageHandler(previous);

        QVERIFY2(warnings().isEmpty(), qPrintable(warnings().join(QLatin1Char('\n'))));
        const QStringList faults = layoutFaults(&page);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QCOMPARE(page.layoutDirection(), direction);
        QToolButton *back = page.appBar()->backButton();
        // With the page 1024 wide the middle is 512: the button must start beyond it in right to
        // left, and not beyond it in left to right.
        QCOMPARE(back->x() > page.width() / 2, direction == Qt::RightToLeft);
        // The font family and the translated word show that both theme and texts followed the
        // language.
        QCOMPARE(QApplication::font().family(), persian ? QStringLiteral("peydaFa") : QStringLiteral("peydaEn"));
        QCOMPARE(AppLocalizations::of().cancel(), persian ? QStringLiteral("انصراف") : QStringLiteral("Cancel"));
    }
};

QTEST_MAIN(TstKitGallery)
#include "tst_kit_gallery.moc"
