#pragma once

// What the debtors page tests share: the app's routes in a window over the
// fake server, English numbers, the registers' clock at 2024-05-10, the
// lookups served, the snack bars and the share sheet recorded.

#include "fixed_clock.h"
#include "page_harness.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

struct DebtorsHarness : PageHarness
{
    void start()
    {
        // Narrower than a register's table: the lists show their cards.
        PageHarness::start(QSize(880, 900));
        fixed_clock::set();
    }

    // Before each case: a signed-in session (branch 3), USD (2 digits) and
    // EUR (3 digits), one customer group.
    void reset()
    {
        resetSession();
        app->server.setRoute("GET", api("/currencies"),
                             FakeReply::json(QJsonArray{QJsonObject{{"id", 2}, {"symbol", "USD"}, {"roundTo", 2}},
                                                        QJsonObject{{"id", 3}, {"symbol", "EUR"}, {"roundTo", 3}}}));
        app->server.setRoute("GET", api("/discounts"),
                             FakeReply::json(QJsonArray{QJsonObject{{"id", 5}, {"name", "VIP"}}}));
    }

    void finish()
    {
        PageHarness::finish();
        fixed_clock::clear();
    }

    // Opens the route and waits for its page of type P to have its controller
    // past loading and its first search answered.
    template<typename P>
    P *open(const QString &route, const QVariant &arguments = {})
    {
        if (!Router::instance().toNamed(route, arguments))
            return nullptr;
        auto *page = qobject_cast<P *>(Router::instance().currentPage());
        if (!page || !QTest::qWaitFor([page] {
                return page->controller() && !page->controller()->loading() && !page->controller()->searching();
            }))
            return nullptr;
        QCoreApplication::processEvents();
        return page;
    }

    // The lines of the table handed to the share sheet last.
    QStringList sharedLines() const
    {
        if (app->plugins.shareSheet->calls.isEmpty())
            return {};
        QFile file(app->plugins.shareSheet->calls.last().paths.value(0));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

// Picks text in the dropdown captioned label under root with the keyboard,
// from its first item down; true then.
inline bool pickInDropdown(QWidget *root, const QString &label, const QString &text)
{
    SystemDropdown *dropdown = sheet_test::captioned<SystemDropdown>(root, label);
    if (!dropdown)
        return false;
    QComboBox *combo = dropdown->comboBox();
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int step = 0; step < combo->count() && combo->currentText() != text; ++step)
        QTest::keyClick(combo, Qt::Key_Down);
    return combo->currentText() == text;
}

// Text without the marks that keep numbers left to right.
inline QString debtorsPlainText(QString text)
{
    for (const QChar mark : {QChar(0x2066), QChar(0x2067), QChar(0x2068), QChar(0x2069), QChar(0x200E), QChar(0x200F)})
        text.remove(mark);
    return text;
}
