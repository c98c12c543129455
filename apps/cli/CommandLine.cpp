#include "CommandLine.h"

#include <QHash>
#include <QTextStream>

namespace searchdata::cli {

void fail(const QString& message)
{
    throw CliError{ExitFailure, message};
}

void usageError(const QString& message)
{
    throw CliError{ExitUsage, message};
}

const QList<OptionSpec>& globalOptions()
{
    static const QList<OptionSpec> options = {
        {QStringLiteral("db"), QStringLiteral("LOCATION"), QStringLiteral("SQLite file, or postgresql://user:password@host:port/database")},
        {QStringLiteral("table"), QStringLiteral("NAME"), QStringLiteral("base table whose search data the command works on")},
        {QStringLiteral("profile"), QStringLiteral("FILE"), QStringLiteral("INI file of saved filters and templates (default: searchdata.ini in the user's configuration folder)")},
        {QStringLiteral("read-only"), {}, QStringLiteral("open the database for reading only")},
        {QStringLiteral("json"), {}, QStringLiteral("machine-readable output (errors too, on standard error)")},
        {QStringLiteral("quiet"), {}, QStringLiteral("no progress lines on standard error (a wait for another user is still told)")},
        {QStringLiteral("verbose"), {}, QStringLiteral("also the library's log on standard error: the database's own messages and statements")},
        {QStringLiteral("lock-wait"), QStringLiteral("SECONDS"),
         QStringLiteral("how long a statement waits for data that another user holds locked (default 30)")},
    };
    return options;
}

bool Invocation::has(const QString& name) const
{
    for (const ParsedOption& o : options)
        if (o.name == name)
            return true;
    return false;
}

QString Invocation::value(const QString& name, const QString& fallback) const
{
    for (auto it = options.crbegin(); it != options.crend(); ++it)
        if (it->name == name)
            return it->value;
    return fallback;
}

int Invocation::intValue(const QString& name, int fallback, int min, int max) const
{
    if (!has(name))
        return fallback;
    bool ok = false;
    const int n = value(name).trimmed().toInt(&ok);
    if (!ok || n < min || n > max)
        usageError(QStringLiteral("--%1 takes a whole number from %2 to %3, not \"%4\"").arg(name, QString::number(min), QString::number(max), value(name)));
    return n;
}

namespace {

bool looksLikeNumber(const QString& token)
{
    bool ok = false;
    token.toDouble(&ok);
    return ok;
}

const OptionSpec* findOption(const QList<OptionSpec>& options, const QString& name)
{
    for (const OptionSpec& o : options)
        if (o.name == name)
            return &o;
    return nullptr;
}

QString optionSynopsis(const OptionSpec& o)
{
    return QStringLiteral("--") + o.name + (o.valueName.isEmpty() ? QString() : QLatin1Char(' ') + o.valueName);
}

void writeOptions(QTextStream& out, const QList<OptionSpec>& options)
{
    qsizetype width = 0;
    for (const OptionSpec& o : options)
        width = std::max(width, optionSynopsis(o).size());
    for (const OptionSpec& o : options)
        out << "  " << optionSynopsis(o).leftJustified(width + 2) << o.help << '\n';
}

QString usageHead(const CommandSpec& c)
{
    QString text = QStringLiteral("searchdata --db LOCATION ");
    if (c.needsTable)
        text += QStringLiteral("--table NAME ");
    text += c.path.join(QLatin1Char(' '));
    if (!c.arguments.isEmpty())
        text += QLatin1Char(' ') + c.arguments;
    if (!c.options.isEmpty())
        text += QStringLiteral(" [options]");
    return text;
}

} // namespace

ParseResult parseCommandLine(const QStringList& args, const QList<CommandSpec>& commands)
{
    // An option takes a value in every command or in none, so values can be told apart before the
    // command is known.
    QHash<QString, bool> takesValue;
    for (const OptionSpec& o : globalOptions())
        takesValue.insert(o.name, !o.valueName.isEmpty());
    for (const CommandSpec& c : commands)
        for (const OptionSpec& o : c.options)
            takesValue.insert(o.name, !o.valueName.isEmpty());

    ParseResult result;
    QStringList words;
    bool endOfOptions = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& token = args[i];
        if (!endOfOptions && token == QLatin1String("--")) {
            endOfOptions = true;
            continue;
        }
        if (!endOfOptions && (token == QLatin1String("--help") || token == QLatin1String("-h"))) {
            result.helpRequested = true;
            continue;
        }
        if (!endOfOptions && token == QLatin1String("--version")) {
            result.versionRequested = true;
            continue;
        }
        if (!endOfOptions && token.startsWith(QLatin1String("--"))) {
            QString name = token.mid(2);
            QString value;
            const qsizetype equals = name.indexOf(QLatin1Char('='));
            const bool inlineValue = equals >= 0;
            if (inlineValue) {
                value = name.mid(equals + 1);
                name.truncate(equals);
            }
            const auto known = takesValue.constFind(name);
            if (known == takesValue.cend())
                usageError(QStringLiteral("unknown option --%1").arg(name));
            if (*known && !inlineValue) {
                if (i + 1 >= args.size())
                    usageError(QStringLiteral("--%1 needs a value").arg(name));
                value = args[++i];
            } else if (!*known && inlineValue) {
                usageError(QStringLiteral("--%1 takes no value").arg(name));
            }
            result.invocation.options.append({name, value});
            continue;
        }
        if (!endOfOptions && token.startsWith(QLatin1Char('-')) && token.size() > 1 && !looksLikeNumber(token))
            usageError(QStringLiteral("unknown option %1").arg(token));
        words << token;
    }

    const CommandSpec* command = nullptr;
    for (const CommandSpec& c : commands) {
        if (words.size() >= c.path.size() && words.mid(0, c.path.size()) == c.path
            && (!command || c.path.size() > command->path.size()))
            command = &c;
    }
    if (!command) {
        if (result.helpRequested || result.versionRequested || words.isEmpty()) {
            result.commandMissing = !result.helpRequested && !result.versionRequested;
            result.invocation.arguments = words;
            return result;
        }
        QStringList subcommands;
        for (const CommandSpec& c : commands)
            if (c.path.first() == words.first() && c.path.size() > 1)
                subcommands << c.path[1];
        if (!subcommands.isEmpty() && words.size() == 1)
            usageError(QStringLiteral("\"%1\" needs one of: %2").arg(words.first(), subcommands.join(QStringLiteral(", "))));
        if (!subcommands.isEmpty())
            usageError(QStringLiteral("unknown command \"%1\"; see: searchdata %2 --help").arg(words.join(QLatin1Char(' ')), words.first()));
        usageError(QStringLiteral("unknown command \"%1\"; see: searchdata --help").arg(words.first()));
    }
    result.invocation.command = command;
    result.invocation.arguments = words.mid(command->path.size());
    if (result.helpRequested)
        return result;

    const QString name = command->path.join(QLatin1Char(' '));
    for (const ParsedOption& o : result.invocation.options)
        if (!findOption(globalOptions(), o.name) && !findOption(command->options, o.name))
            usageError(QStringLiteral("--%1 does not apply to \"%2\"; see: searchdata %2 --help").arg(o.name, name));
    const qsizetype count = result.invocation.arguments.size();
    if (count < command->minArguments)
        usageError(QStringLiteral("\"%1\" needs %2; usage: %3").arg(name, command->arguments, usageHead(*command)));
    if (command->maxArguments >= 0 && count > command->maxArguments)
        usageError(QStringLiteral("too many arguments for \"%1\": %2").arg(name, result.invocation.arguments.mid(command->maxArguments).join(QLatin1Char(' '))));
    return result;
}

QString helpText(const QList<CommandSpec>& commands, const CommandSpec* command, const QStringList& partialPath)
{
    QString text;
    QTextStream out(&text);
    if (command) {
        out << "Usage: " << usageHead(*command) << "\n\n" << command->summary << '\n';
        if (!command->details.isEmpty())
            out << '\n' << command->details << '\n';
        if (!command->options.isEmpty()) {
            out << "\nOptions:\n";
            writeOptions(out, command->options);
        }
        out << "\nOptions of every command:\n";
        writeOptions(out, globalOptions());
        return text;
    }

    out << "Usage: searchdata --db LOCATION [--table NAME] [options] COMMAND [arguments]\n\n"
           "Administers and uses the search columns of a database's tables.\n\nCommands:\n";
    QList<const CommandSpec*> shown;
    for (const CommandSpec& c : commands)
        if (partialPath.isEmpty() || c.path.first() == partialPath.first())
            shown << &c;
    if (shown.isEmpty())
        for (const CommandSpec& c : commands)
            shown << &c;
    qsizetype width = 0;
    for (const CommandSpec* c : shown)
        width = std::max(width, (c->path.join(QLatin1Char(' ')) + QLatin1Char(' ') + c->arguments).size());
    for (const CommandSpec* c : shown)
        out << "  " << (c->path.join(QLatin1Char(' ')) + QLatin1Char(' ') + c->arguments).leftJustified(width + 2) << c->summary << '\n';
    out << "\nOptions of every command:\n";
    writeOptions(out, globalOptions());
    out << "\n\"searchdata COMMAND --help\" tells more about one command, \"searchdata --version\" the version.\n"
           "Exit codes: 0 success, 1 failure (the database is then unchanged), 2 bad usage, 3 a data block imported\n"
           "in part (see \"import block --help\"). Errors and progress go to standard error.\n";
    return text;
}

} // namespace searchdata::cli
