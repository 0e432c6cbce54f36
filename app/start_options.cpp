/*
 * Turns the command line into start options, or into a text and an exit code when the program
 * should stop at once. Help and version are answered first, then the route is checked against the
 * route table, then its JSON arguments are read. Failures return through failedStart() with code
 * 2. Nothing is printed and the process is not ended here; the caller acts on the result.
 */
#include "start_options.h"

#include "presentation/route_names/shell_route_names.h"
#include "routes/app_pages.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
QString routeList()
{
    QString text = QStringLiteral("Routes that --route can open:\n");
    for (const QString &name : startRouteNames())
        text += QStringLiteral("  ") + name + u'\n';
    return text;
}

StartOptionsParse failedStart(const QString &message, bool withRoutes = false)
{
    StartOptionsParse out;
    out.exitCode = 2;
    out.output = QStringLiteral("Norvalt: ") + message + u'\n';
    // Only an unknown route asks for the list, where the valid names help the user choose.
    if (withRoutes)
        out.output += routeList();
    return out;
}
} // namespace

QStringList startRouteNames()
{
    QStringList names;
    // Reading the table builds it if this is its first use. The names keep the table's order.
    for (const RouteEntry &route : AppPages::pages()) {
        // The splash and the sign-in page lead to the route; they are not one to open after it.
        if (route.name == ShellRoutes::splash || route.name == ShellRoutes::login)
            continue;
        names << route.name;
    }
    return names;
}

StartOptionsParse parseStartOptions(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Desktop client of the accounting server. After the sign-in (or the renewal of a stored "
        "session) it opens the server's web panel, or with --route a page of the native client."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption route(
        QStringLiteral("route"),
        QStringLiteral("Open the page of route <name> (for example %1) after the sign-in, instead "
                       "of the web panel. The user's profile is loaded first.")
            .arg(ShellRoutes::rootPage),
        QStringLiteral("name"));
    const QCommandLineOption routeArgs(
        QStringLiteral("route-args"),
        QStringLiteral("Arguments of the --route page, a JSON object (for example {\"number\": 12})."),
        QStringLiteral("json"));
    parser.addOption(route);
    parser.addOption(routeArgs);

    StartOptionsParse out;
    // parse() reports problems through its result, whereas process() would print and exit by
    // itself. With no unknown option to blame, the failure is a malformed one, such as --route
    // without its value.
    if (!parser.parse(arguments)) {
        // Options of the platform (a launcher's or the web engine's) are not ours to refuse.
        if (parser.unknownOptionNames().isEmpty())
            return failedStart(parser.errorText());
        // Parsing goes on with this notice kept in the output, where a help or version text
        // replaces it.
        out.output = QStringLiteral("Norvalt: ignoring unknown option(s): %1\n")
                         .arg(parser.unknownOptionNames().join(QStringLiteral(", ")));
    }
    // Tested before the route, so --help still answers when the --route beside it is wrong.
    if (parser.isSet(help)) {
        out.exitCode = 0;
        out.output = parser.helpText() + u'\n' + routeList();
        return out;
    }
    if (parser.isSet(version)) {
        out.exitCode = 0;
        out.output = QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion() + u'\n';
        return out;
    }

    const QString name = parser.value(route).trimmed();
    // Testing isSet() lets a missing --route pass with an empty name, while a name that was given
    // must be in the list, letter case included.
    if (parser.isSet(route) && !startRouteNames().contains(name))
        return failedStart(QStringLiteral("unknown route \"%1\".").arg(name), true);
    if (parser.isSet(routeArgs)) {
        if (!parser.isSet(route))
            return failedStart(QStringLiteral("--route-args needs --route."));
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(parser.value(routeArgs).toUtf8(), &error);
        // Two failures meet here. A text cut short, such as {"number": 12 without its closing
        // brace, adds the parser's error and offset to the message; [12] is valid JSON but no
        // object, so the message carries no such detail.
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            return failedStart(QStringLiteral("--route-args must be a JSON object, for example '{\"number\": 12}'%1.")
                                   .arg(error.error != QJsonParseError::NoError
                                            ? QStringLiteral(" (%1 at offset %2)").arg(error.errorString()).arg(error.offset)
                                            : QString()));
        // {"number": 12} becomes a map with the key number and the value 12.
        out.options.routeArguments = doc.object().toVariantMap();
    }
    out.options.route = name;
    return out;
}
