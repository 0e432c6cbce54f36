/*
 * Puts page-level widgets on screen or builds them directly, then presses and reads them as a user
 * would: confirm dialogs, permission gates, empty and error bodies, and scaffolds with their back
 * and refresh controls. A slot with a matching _data slot runs once for each data row and reads
 * its columns through QFETCH. PermissionGate asks a static level lookup that the tests share, so
 * the gate tests install their own lambda and it is emptied again after each test. Work that
 * finishes later, such as a dialog's answer or a refresh, is awaited before its result is
 * compared.
 */
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/page/app_scaffold.h"
#include "presentation/widgets/page/custom_app_bar.h"
#include "presentation/widgets/overlays/item_shimmer.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/page/system_empty_body.h"
#include "presentation/widgets/page/system_error_body.h"
#include "presentation/widgets/page/system_loading_body.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "task_wait.h"

#include <QCoro/QCoroTimer>
#include <QtTest>


class TstPageScaffold : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs this after each test and data row, also after a failure. Some of the lookups
    // capture locals by reference, so one left in place would read dead variables as soon as the
    // next test built a gate.
    void cleanup() { PermissionGate::setLevelLookup({}); }

    void confirmAnswers_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("answer");
        QTest::newRow("confirm") << "confirm" << true;
        QTest::newRow("cancel") << "cancel" << false;
        QTest::newRow("escape") << "escape" << false;
        QTest::newRow("closed") << "close" << false;
    }

    // The answering handler is registered before systemConfirm() is awaited, because waitFor()
    // returns only once there is an answer. Confirm must give true, while the three ways of
    // leaving the dialog must all give false.
    void confirmAnswers()
    {
        QFETCH(QString, how);
        QFETCH(bool, answer);
        dialog_answer::whenShown<ConfirmDialog>([how](ConfirmDialog *d) {
            QCOMPARE(d->findChild<QLabel *>(QStringLiteral("confirmTitle"))->text(), QStringLiteral("Delete?"));
            if (how == QLatin1String("confirm"))
                QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
            else if (how == QLatin1String("cancel"))
                QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
            else if (how == QLatin1String("escape"))
                QTest::keyClick(d, Qt::Key_Escape);
            else
                d->close();
        });
        QCOMPARE(task_wait::waitFor(systemConfirm(QStringLiteral("Delete?"), QStringLiteral("It cannot be undone."))),
                 answer);
    }

    void gateLevels_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("dimmed");
        QTest::addColumn<int>("clicks");
        QTest::newRow("allowed") << 0 << true << false << 1;
        QTest::newRow("disabled") << 1 << true << true << 0;
        QTest::newRow("hidden") << 2 << false << false << 0;
        // Level 3 is expected to behave like level 0: shown, not dimmed and clickable. Levels 1
        // and 2 are the ones that restrict the button.
        QTest::newRow("other level shows as is") << 3 << true << false << 1;
    }

    void gateLevels()
    {
        QFETCH(int, level);
        QFETCH(bool, visible);
        QFETCH(bool, dimmed);
        QFETCH(int, clicks);
        // Filled by the lookup, to prove that the gate passes on the resource and action it was
        // built with, in that order.
        QString askedResource, askedAction;
        PermissionGate::setLevelLookup([&](const QString &r, const QString &a) {
            askedResource = r;
            askedAction = a;
            return level;
        });
        QWidget page;
        auto *column = new QVBoxLayout(&page);
        auto *above = new QLabel(QStringLiteral("above"));
        auto *button = new QPushButton(QStringLiteral("Delete"));
        int pressed = 0;
        connect(button, &QPushButton::clicked, [&] { ++pressed; });
        auto *gate = new PermissionGate(QStringLiteral("createCustomer"), QStringLiteral("delete"), button);
        auto *below = new QLabel(QStringLiteral("below"));
        column->addWidget(above);
        column->addWidget(gate);
        column->addWidget(below);
        // The stretch takes the spare height of the 300 pixel page, so the rows stay packed at the
        // top at their own heights.
        column->addStretch(1);
        page.resize(300, 300);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(askedResource, QStringLiteral("createCustomer"));
        QCOMPARE(askedAction, QStringLiteral("delete"));
        QCOMPARE(button->isVisible(), visible);
        // Dimming is looked for as a graphics effect on the button itself, not on the gate around
        // it.
        QCOMPARE(button->graphicsEffect() != nullptr, dimmed);
        // QRect::bottom() is the last row inside the rectangle, hence the extra - 1. If above ends
        // at 19 and below starts at 26, the gap is 26 - 19 - 1 = 6, one layout spacing. A gate
        // that still held a slot would add its own spacing and fail here.
        if (!visible) {
            // Takes no room: the neighbours sit together.
            QCOMPARE(below->geometry().top() - above->geometry().bottom() - 1, column->spacing());
        }
        if (visible) {
            QTest::mouseClick(button, Qt::LeftButton);
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Space);
        }
        // The mouse and the Space key each count once, so the allowed row expects 1 * 2 = 2
        // presses and the disabled row none. The hidden row skips both and stays at 0.
        QCOMPARE(pressed, clicks * 2);
    }

    void permissionAllowsOnlyLevelZero()
    {
        int level = 0;
        // The lambda reads level by reference, so the second question can see 1 only if
        // permissionAllows() asks the lookup anew on each call.
        PermissionGate::setLevelLookup([&](const QString &, const QString &) { return level; });
        QVERIFY(permissionAllows(QStringLiteral("branchUsers"), QStringLiteral("create")));
        level = 1;
        QVERIFY(!permissionAllows(QStringLiteral("branchUsers"), QStringLiteral("create")));
    }

    // No lookup is installed here on purpose. The test relies on cleanup() having emptied the one
    // before, so that levelOf() has to find its answer elsewhere.
    void gateWithoutProfileAllows()
    {
        // The container's permission service with no profile answers 0.
        QCOMPARE(PermissionGate::levelOf(QStringLiteral("anything"), QStringLiteral("create")), 0);
    }

    void emptyBodyButtonNeedsLabelAndCallback_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("withCallback");
        QTest::addColumn<bool>("button");
        QTest::newRow("both") << "New" << true << true;
        QTest::newRow("label only") << "New" << false << false;
        QTest::newRow("callback only") << "" << true << false;
    }

    void emptyBodyButtonNeedsLabelAndCallback()
    {
        QFETCH(QString, label);
        QFETCH(bool, withCallback);
        QFETCH(bool, button);
        int created = 0;
        // An empty std::function stands for having no callback. Both branches are spelled as
        // std::function because a lambda and an empty function would otherwise not share an
        // obvious type in the conditional.
        SystemEmptyBody body(QStringLiteral("Nothing here"), label,
                             withCallback ? std::function<void()>([&] { ++created; }) : std::function<void()>());
        QCOMPARE(body.actionButton() != nullptr, button);
        if (button) {
            QTest::mouseClick(body.actionButton(), Qt::LeftButton);
            QCOMPARE(created, 1);
        }
    }

    // The message is shown as passed in, while the button's caption comes from the body itself.
    // The click runs the callback before mouseClick() returns, so the count can be compared at
    // once.
    void errorBodyRetries()
    {
        int retried = 0;
        SystemErrorBody body(QStringLiteral("Network down"), [&] { ++retried; });
        QCOMPARE(body.messageLabel()->text(), QStringLiteral("Network down"));
        QCOMPARE(body.retryButton()->text(), QStringLiteral("Retry"));
        QTest::mouseClick(body.retryButton(), Qt::LeftButton);
        QCOMPARE(retried, 1);
    }

    void backArrowFollowsReadingDirection_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<bool>("pointsLeft");
        QTest::newRow("ltr") << Qt::LeftToRight << true;
        QTest::newRow("rtl") << Qt::RightToLeft << false;
    }

    void backArrowFollowsReadingDirection()
    {
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(bool, pointsLeft);
        QWidget holder;
        holder.setLayoutDirection(direction);
        // The scaffold sets no direction of its own here and inherits it from holder, so holder's
        // direction is set first. As its parent, holder also deletes it.
        auto *scaffold = new SystemPageScaffold(QStringLiteral("Banks"), new QLabel(QStringLiteral("body")), {}, {},
                                                &holder);
        QToolButton *back = scaffold->appBar()->backButton();
        QVERIFY(back);
        // The icon name is the same in both directions, so only the drawn pixels can tell which
        // way the arrow points.
        QCOMPARE(back->icon().name(), QStringLiteral("arrow_back"));
        // The arrow's head, the heavier end of the glyph, points to the start side.
        const QImage arrow = back->icon().pixmap(QSize(48, 48), 1.0).toImage();
        // Computes the mean x of the pixel centres, weighted by their opacity. Two opaque pixels
        // at x = 10 and x = 20 give (10.5 + 20.5) / 2 = 15.5, which is left of the middle of a 48
        // pixel image (24) and so counts as pointing left.
        double sum = 0;
        double weight = 0;
        for (int y = 0; y < arrow.height(); ++y) {
            for (int x = 0; x < arrow.width(); ++x) {
                sum += qAlpha(arrow.pixel(x, y)) * (x + 0.5);
                weight += qAlpha(arrow.pixel(x, y));
            }
        }
        // An empty drawing would make the mean 0 / 0, which is NaN. NaN compares as not less than
        // anything, so without this check the right-to-left row would pass with no arrow at all.
        QVERIFY(weight > 0);
        QCOMPARE(sum / weight < arrow.width() / 2.0, pointsLeft);
        QSignalSpy spy(scaffold->appBar(), &CustomAppBar::backRequested);
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(scaffold->appBar()->height(), CustomAppBar::kPreferredHeight);
    }

    void rootFrameHasNoBackButton()
    {
        auto *bar = new QLabel(QStringLiteral("tabs"));
        AppScaffold scaffold(new QLabel(QStringLiteral("home")), new QLabel(QStringLiteral("Home")), {}, bar, false);
        QVERIFY(!scaffold.appBar()->backButton());
        // The bar was created without a parent. As a direct child of the scaffold it is deleted
        // along with it.
        QCOMPARE(bar->parentWidget(), &scaffold);
    }

    // F5 during the first run must be ignored, so runs stays 1 while the timer is pending. Once
    // isRefreshing() clears, the same key starts run 2.
    void refreshRunsOnceUntilDone()
    {
        int runs = 0;
        auto refresh = [&]() -> QCoro::Task<void> {
            ++runs;
            // The timer is a local of the coroutine, so it lives in the coroutine's frame and
            // survives the wait. The 50 ms leave time to press F5 while the run is still open.
            QTimer timer;
            timer.start(50);
            co_await timer;
        };
        SystemPageScaffold page(QStringLiteral("Orders"), new SystemErrorBody(QStringLiteral("failed"), [] {}), {},
                                refresh);
        page.show();
        QVERIFY(page.refreshButton());
        QTest::mouseClick(page.refreshButton(), Qt::LeftButton);
        QVERIFY(page.isRefreshing());
        QTest::keyClick(&page, Qt::Key_F5);
        QCOMPARE(runs, 1);
        QTRY_VERIFY(!page.isRefreshing());
        QTest::keyClick(&page, Qt::Key_F5);
        QCOMPARE(runs, 2);
        // Waits for the second run too, so that the page is not destroyed while its refresh is
        // still suspended.
        QTRY_VERIFY(!page.isRefreshing());
    }

    void pressOutsideControlsDropsFocus()
    {
        auto *body = new QWidget;
        auto *edit = new QLineEdit(body);
        edit->move(10, 10);
        AppScaffold scaffold(body, new QLabel(QStringLiteral("Form")));
        scaffold.resize(400, 400);
        scaffold.show();
        // hasFocus() is true only inside the active window, so waiting for exposure would not be
        // enough here.
        QVERIFY(QTest::qWaitForWindowActive(&scaffold));
        edit->setFocus();
        QVERIFY(edit->hasFocus());
        // The point is in body's coordinates, far from the field at (10, 10), so the press lands
        // on the bare body.
        QTest::mouseClick(body, Qt::LeftButton, {}, QPoint(200, 200));
        QVERIFY(!edit->hasFocus());
    }

    void loadingAndShimmerBuild()
    {
        SystemLoadingBody loading;
        QVERIFY(loading.findChild<QWidget *>(QStringLiteral("activityIndicator")));
        ItemShimmer shimmer(60, QMargins(0, 0, 0, 8));
        // The bottom margin of 8 comes on top of the 60, so the height must exceed 60. The exact
        // total is left open.
        QVERIFY(shimmer.height() > 60);
    }
};

QTEST_MAIN(TstPageScaffold)
#include "tst_page_scaffold.moc"
