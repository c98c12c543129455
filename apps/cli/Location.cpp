#include "Location.h"

#include "CommandLine.h"

#include <QRegularExpression>
#include <QUrl>

namespace searchdata::cli {

namespace {

qsizetype schemeLength(const QString& text)
{
    for (const QLatin1String scheme : {QLatin1String("postgresql://"), QLatin1String("postgres://")})
        if (text.startsWith(scheme, Qt::CaseInsensitive))
            return scheme.size();
    return 0;
}

[[noreturn]] void malformed(const QString& text, const QString& why)
{
    usageError(QStringLiteral("the location %1 cannot be used: %2; write postgresql://user:password@host:port/database")
                   .arg(Location::shown(text), why));
}

QString decoded(const QString& text)
{
    return QUrl::fromPercentEncoding(text.toUtf8());
}

} // namespace

QString Location::shown(const QString& text)
{
    const qsizetype scheme = schemeLength(text);
    if (scheme == 0)
        return text;
    // The password may hold any character; the last "@" ends it.
    const qsizetype at = text.lastIndexOf(QLatin1Char('@'));
    const qsizetype colon = text.indexOf(QLatin1Char(':'), scheme);
    if (at < scheme || colon < 0 || colon > at)
        return text;
    return text.left(colon + 1) + QStringLiteral("***") + text.mid(at);
}

Location Location::parse(const QString& text)
{
    Location location;
    location.m_text = text;
    const qsizetype scheme = schemeLength(text);
    if (scheme == 0) {
        location.m_file = text;
        return location;
    }
    location.m_server = true;

    const qsizetype at = text.lastIndexOf(QLatin1Char('@'));
    const QString userInfo = at >= scheme ? text.mid(scheme, at - scheme) : QString();
    const QString rest = at >= scheme ? text.mid(at + 1) : text.mid(scheme);
    if (rest.contains(QLatin1Char('?')) || rest.contains(QLatin1Char('#')))
        malformed(text, QStringLiteral("options after \"?\" or \"#\" are not taken"));
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    const QString hostPort = slash >= 0 ? rest.left(slash) : rest;

    QString portText;
    bool hasPort = false;
    if (hostPort.startsWith(QLatin1Char('['))) {
        const qsizetype close = hostPort.indexOf(QLatin1Char(']'));
        if (close < 0)
            malformed(text, QStringLiteral("the \"[\" before the host is not closed"));
        location.m_host = hostPort.mid(1, close - 1);
        const QString after = hostPort.mid(close + 1);
        if (!after.isEmpty() && !after.startsWith(QLatin1Char(':')))
            malformed(text, QStringLiteral("\"%1\" follows the host").arg(after));
        hasPort = !after.isEmpty();
        portText = after.mid(1);
    } else {
        const qsizetype colon = hostPort.indexOf(QLatin1Char(':'));
        location.m_host = colon >= 0 ? hostPort.left(colon) : hostPort;
        hasPort = colon >= 0;
        portText = hostPort.mid(colon + 1);
    }
    if (location.m_host.trimmed().isEmpty())
        malformed(text, QStringLiteral("it names no host"));
    if (hasPort) {
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
        const int port = portText.toInt();
        if (!digits.match(portText).hasMatch() || port < 1 || port > 65535)
            malformed(text, QStringLiteral("the port \"%1\" is no number from 1 to 65535").arg(portText));
        location.m_port = port;
    }

    location.m_database = slash >= 0 ? decoded(rest.mid(slash + 1)) : QString();
    if (location.m_database.isEmpty())
        malformed(text, QStringLiteral("it names no database after the host"));
    if (location.m_database.contains(QLatin1Char('/')))
        malformed(text, QStringLiteral("\"%1\" is no database name").arg(location.m_database));

    if (at >= scheme) {
        const qsizetype colon = userInfo.indexOf(QLatin1Char(':'));
        location.m_user = decoded(colon >= 0 ? userInfo.left(colon) : userInfo);
        location.m_password = colon >= 0 ? decoded(userInfo.mid(colon + 1)) : QString();
        if (location.m_user.isEmpty())
            malformed(text, QStringLiteral("no user name stands before \"@\""));
    }
    return location;
}

} // namespace searchdata::cli
