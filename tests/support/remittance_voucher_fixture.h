#pragma once

// The shared setup of the remittance voucher page tests: the harness with a
// fixed clock, the lookups served by the fake server, the page opened on its
// registered controller, and the teardown between cases.

#include "core/navigation/controller_registry.h"
#include "fixed_clock.h"
#include "presentation/pages/remittances/common/rm_voucher_section.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "voucher_bar_harness.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QComboBox>
#include <QJsonObject>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QtTest>

#include <optional>

namespace rm_fixture {
inline QJsonArray currencyRows(const QList<int> &ids)
{
    QJsonArray rows;
    for (int id : ids)
        rows.append(QJsonObject{{"id", id}, {"symbol", QStringLiteral("C%1").arg(id)}});
    return rows;
}

// The push button inside the page's CustomButton of that object name.
inline QPushButton *pageButton(QWidget *page, const char *name)
{
    auto *button = page->findChild<CustomButton *>(QLatin1String(name));
    return button ? button->button() : nullptr;
}

// Types the text into the field as a user would, over what it holds.
inline void typeInto(SystemTextField *field, const QString &text)
{
    QLineEdit *edit = field->lineEdit();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Chooses "÷ Divide" (down from "× Multiply") in the money block's sign dropdown.
inline void chooseDivide(RmVoucherSection *section)
{
    SystemDropdown *dropdown = section->signDropdown();
    QVERIFY(dropdown);
    QComboBox *combo = dropdown->comboBox();
    QCOMPARE(combo->currentIndex(), 0);
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentIndex(), 1);
}

// Amount 2000 at rate 5, no fees, typed into the money block.
inline void typeAmountAndRate(RmVoucherSection *section)
{
    typeInto(section->amountField(), QStringLiteral("2000"));
    typeInto(section->rateField(), QStringLiteral("5"));
}
} // namespace rm_fixture

template<typename Page, typename Controller>
struct RemittVoucherFixture
{
    VoucherBarHarness h;
    QPointer<Page> m_page;

    void startUp()
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        h.start();
        fixed_clock::set();
    }

    void closePage()
    {
        sheet_test::closeAll();
        delete m_page;
        ControllerRegistry::instance().remove<Controller>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void tearDown()
    {
        fixed_clock::clear();
        h.app.reset();
    }

    // Serves the lookups (customers only when given), opens the page on a
    // controller for number when there is one, and waits for it to load.
    Controller *openPage(const QJsonArray &currencies, const QJsonArray &rates, std::optional<qint64> number,
                         const QJsonArray &agents, const std::optional<QJsonArray> &customers = std::nullopt)
    {
        FakeServer &server = h.app->server;
        server.setRoute("GET", api(QStringLiteral("/currencies")), FakeReply::json(currencies));
        if (customers)
            server.setRoute("GET", api(QStringLiteral("/ac-tables")), FakeReply::json(*customers));
        server.setRoute("GET", api(QStringLiteral("/exchange-cos")), FakeReply::json(agents));
        server.setRoute("GET", api(QStringLiteral("/countery-cities")),
                        FakeReply::json(QJsonArray{QJsonObject{{"id", 58}, {"name", "Kabul"}}}));
        server.setRoute("GET", api(QStringLiteral("/default-rates")), FakeReply::json(rates));
        server.setRoute("GET", api(QStringLiteral("/document-creators/*")), FakeReply::json(QJsonObject{}));
        // As the route's binding does: the page is handed its controller.
        ControllerRegistry &registry = ControllerRegistry::instance();
        Controller *controller = number ? registry.put(new Controller(number)) : registry.findOrPut<Controller>();
        m_page = new Page(controller, &h.root);
        h.root.layout()->addWidget(m_page);
        m_page->show();
        Controller *c = m_page->controller();
        [&] { QTRY_VERIFY(!c->loading()); }();
        return c;
    }
};
