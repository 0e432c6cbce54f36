#pragma once

// A sheet whose post was sent and whose answer was lost (the connection
// dropped, or a gateway gave up): pressed again while it is out, nothing
// more goes; then it stays open and says so, and its next press sends
// nothing until the user has looked the post up or confirmed to send it
// again. One walk for every sheet that posts money, each giving its own
// controls and paths.

#include "l10n/app_localizations.h"
#include "lost_answer.h"
#include "presentation/widgets/page/system_error_banner.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QApplication>
#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <functional>

namespace doubt_test {

// How the user settles the doubt.
enum class Answer { askedLookUp, bannerLookUp, sendAgain, pressDuringLookUp };

struct Sheet
{
    QWidget *sheet = nullptr;
    // Presses the sheet's post button as the user does (and answers the
    // sheet's own question before a post, if it asks one); nothing when
    // the sheet hides the button.
    std::function<void()> press;
    // A press would be taken now (the sheet is not busy).
    std::function<bool()> idle;
    std::function<QStringList()> snacks;
    QString postPath;
    QByteArray lookUpMethod = "GET";
    QString lookUpPath;
    // Serves the record the look-up reads: showing the post taken, or not.
    std::function<void(bool taken)> serveLookUp;
};

// The unknown-outcome banner under root; none while it is hidden.
inline SystemErrorBanner *banner(QWidget *root)
{
    auto *look = root ? root->findChild<QPushButton *>(QStringLiteral("postInDoubtLookUp")) : nullptr;
    auto *shown = look ? qobject_cast<SystemErrorBanner *>(look->parentWidget()) : nullptr;
    return shown && !shown->isHidden() ? shown : nullptr;
}

inline void addRows()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<int>("loss");
    const int dropped = int(Loss::dropped);
    QTest::newRow("asked, looked up: not taken") << int(Answer::askedLookUp) << false << dropped;
    QTest::newRow("banner, looked up: taken") << int(Answer::bannerLookUp) << true << dropped;
    QTest::newRow("banner, looked up: not taken") << int(Answer::bannerLookUp) << false << dropped;
    QTest::newRow("asked, sent again") << int(Answer::sendAgain) << false << dropped;
    QTest::newRow("banner, pressed during the look-up") << int(Answer::pressDuringLookUp) << false << dropped;
    // A gateway that gave up on the server is a lost answer as well.
    QTest::newRow("502, asked, looked up: not taken") << int(Answer::askedLookUp) << false << int(Loss::badGateway);
    QTest::newRow("504, banner, looked up: taken") << int(Answer::bannerLookUp) << true << int(Loss::gatewayTimeout);
    QTest::newRow("504, asked, sent again") << int(Answer::sendAgain) << false << int(Loss::gatewayTimeout);
}

// A question about the unknown outcome is open.
inline bool doubtAsked()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->objectName() == QStringLiteral("postInDoubtDialog"))
            return true;
    }
    return false;
}

// From a filled sheet whose post button was not pressed yet; loss is how the
// first post's answer goes missing (never Loss::neverAnswered).
inline void walk(TestApp &app, const Sheet &s, Answer answer, bool taken, Loss loss = Loss::dropped)
{
    FakeServer &server = app.server;
    const AppLocalizations &t = AppLocalizations::of();
    const QPointer<QWidget> sheet(s.sheet);
    const auto closed = [sheet] { return !sheet || !sheet->isVisible(); };
    server.setRoute("POST", s.postPath, FakeReply::json(QJsonObject{{"ok", true}}));
    const FakeHold lost = loseNext(server, "POST", s.postPath, loss);
    FakeHold out = server.hold("POST", s.postPath);
    s.press();
    QTRY_COMPARE(out.caught(), 1);
    QVERIFY(!s.idle());
    // Pressed again while the post is out: nothing more goes.
    s.press();
    QVERIFY(app.requestBarrier());
    QCOMPARE(server.count("POST", s.postPath), 1);
    out.release();
    QTRY_VERIFY(banner(sheet));
    QCOMPARE(banner(sheet)->message(), t.postUnanswered());
    QTRY_VERIFY(s.idle());
    QVERIFY(sheet->isVisible());
    QTRY_VERIFY(s.snacks().contains(t.postUnanswered()));
    // Sent once: the network stack never sends a post again by itself.
    QVERIFY(app.requestBarrier());
    const int sent = server.count("POST", s.postPath);
    QCOMPARE(sent, 1);
    s.serveLookUp(taken);
    const int looked = server.count(s.lookUpMethod, s.lookUpPath);

    // Sent again, it is held until the look-ups are counted: a sheet may
    // read the record once more after it closed.
    FakeHold again = server.hold("POST", s.postPath);
    if (answer != Answer::sendAgain)
        again.release();
    if (answer == Answer::pressDuringLookUp) {
        // While the look-up reads, a press neither asks nor posts.
        FakeHold reading = server.hold(s.lookUpMethod, s.lookUpPath);
        QTest::mouseClick(banner(sheet)->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(reading.caught(), 1);
        s.press();
        QVERIFY(app.requestBarrier());
        QVERIFY(!doubtAsked());
        QCOMPARE(server.count("POST", s.postPath), sent);
        reading.release();
    } else if (answer == Answer::bannerLookUp) {
        QTest::mouseClick(banner(sheet)->retryButton(), Qt::LeftButton);
    } else {
        // A press asks first, and nothing goes while it asks.
        s.press();
        ConfirmDialog *ask = sheet_test::waitFor<ConfirmDialog>();
        QVERIFY(ask);
        QCOMPARE(ask->objectName(), QStringLiteral("postInDoubtDialog"));
        QCOMPARE(ask->confirmButton()->text(), t.postSendAgain());
        QCOMPARE(ask->cancelButton()->text(), t.postLookUp());
        QVERIFY(app.requestBarrier());
        QCOMPARE(server.count("POST", s.postPath), sent);
        QTest::mouseClick(answer == Answer::sendAgain ? ask->confirmButton() : ask->cancelButton(), Qt::LeftButton);
    }

    if (answer == Answer::sendAgain) {
        QTRY_COMPARE(again.caught(), 1);
        QCOMPARE(server.count(s.lookUpMethod, s.lookUpPath), looked);
        again.release();
        QTRY_VERIFY(closed());
        QVERIFY(app.requestBarrier());
        QCOMPARE(server.count("POST", s.postPath), sent + 1);
        return;
    }
    QTRY_VERIFY(server.count(s.lookUpMethod, s.lookUpPath) > looked);
    if (taken) {
        // The server has it: the sheet ends as after a success, sending nothing more.
        QTRY_VERIFY(closed());
        QTRY_VERIFY(s.snacks().contains(t.postFoundTaken()));
        QVERIFY(app.requestBarrier());
        QCOMPARE(server.count("POST", s.postPath), sent);
        return;
    }
    QTRY_VERIFY(!banner(sheet));
    QTRY_VERIFY(s.idle());
    QVERIFY(sheet->isVisible());
    QTRY_VERIFY(s.snacks().contains(t.postNotTaken()));
    QCOMPARE(server.count("POST", s.postPath), sent);
    // Looked up: the next press posts, once.
    s.press();
    QTRY_VERIFY(closed());
    QVERIFY(app.requestBarrier());
    QCOMPARE(server.count("POST", s.postPath), sent + 1);
}

} // namespace doubt_test
