#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// What the command line asks of a run.
struct StartOptions
{
    QString route; // empty: the web panel, as shipped
    QVariantMap routeArguments;
};

struct StartOptionsParse
{
    StartOptions options;
    // Set when the program ends before any window opens: 0 after --help or
    // --version, 2 for a bad option.
    std::optional<int> exitCode;
    // What to print: to the standard output when exitCode is 0, else to the
    // error output (a warning when the run goes on).
    QString output;
};

// Reads --route NAME and --route-args JSON (a JSON object) from the program's
// arguments, the program name first.
StartOptionsParse parseStartOptions(const QStringList &arguments);

// The route names that --route accepts, in the route table's order.
QStringList startRouteNames();
