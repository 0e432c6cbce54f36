// A local stand-in for a firm's server, to try the client by hand.
#include "fake_server.h"
#include "hostile_answers.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

// Runs a FakeServer on loopback from a folder of fixtures and prints each request it reports.
// Fixtures, the missing-record rule and the optional hostile filter are set before listening
// starts, so the first answer already follows them. The exit code is 1 when the fixtures or the
// port fail and 2 for an unknown kind of hostile answer.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dev_server"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Norvalt development server on loopback"));
    parser.addHelpOption();
    QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on."),
                                  QStringLiteral("port"), QStringLiteral("8080"));
    // DEV_SERVER_FIXTURES has to expand to a string literal, since QStringLiteral works on nothing
    // else.
    QCommandLineOption fixturesOption(QStringLiteral("fixtures"), QStringLiteral("Fixture folder."),
                                      QStringLiteral("dir"), QStringLiteral(DEV_SERVER_FIXTURES));
    // The kinds come from hostileAnswerNames(), so the help text follows that list.
    QCommandLineOption hostileOption(
        QStringLiteral("hostile"),
        QStringLiteral("Answers a server should not give, made from the fixtures: %1.")
            .arg(hostileAnswerNames().join(QStringLiteral(", "))),
        QStringLiteral("kind"));
    parser.addOption(portOption);
    parser.addOption(fixturesOption);
    parser.addOption(hostileOption);
    // Ends the program itself on --help or an unknown option, so nothing below runs then.
    parser.process(app);

    FakeServer server;
    // A voucher or record the fixtures lack is missing, as on a firm's server.
    server.setUnknownRecordsMissing(true);
    QString error;
    if (!server.loadFixtures(parser.value(fixturesOption), &error)) {
        QTextStream(stderr) << "dev_server: " << error << Qt::endl;
        return 1;
    }
    if (parser.isSet(hostileOption)) {
        const std::optional<HostileAnswer> kind = hostileAnswerNamed(parser.value(hostileOption));
        if (!kind) {
            QTextStream(stderr) << "dev_server: no such kind of answer: " << parser.value(hostileOption) << Qt::endl;
            return 2;
        }
        // Without --hostile no filter is set here.
        server.setReplyFilter(hostileReplies(*kind));
    }
    if (!server.listenLocal(quint16(parser.value(portOption).toUInt()))) {
        QTextStream(stderr) << "dev_server: cannot listen on 127.0.0.1:" << parser.value(portOption)
                            << Qt::endl;
        return 1;
    }
    // Qt::endl flushes, so a request shows at once even when the output goes to a pipe.
    QObject::connect(&server, &FakeServer::requestReceived, &server, [](const RecordedRequest &r) {
        QTextStream(stdout) << r.method << ' ' << r.path << Qt::endl;
    });
    QTextStream(stdout) << "dev_server listening on " << server.baseUrl().toString() << Qt::endl;
    return app.exec();
}
