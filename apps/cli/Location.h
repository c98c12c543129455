#pragma once

// The text of --db (and of merge's --from): an SQLite file, or a database on a PostgreSQL server in the
// form postgresql://user:password@host:port/database.

#include <QString>

namespace searchdata::cli {

class Location {
public:
    /// Reads a location. A server location is taken only when it is whole: a host, a port (when one is
    /// given) from 1 to 65535, a database, and nothing the program would pass over; anything else is a
    /// usage error, so that a typing error never reaches a default host or port.
    static Location parse(const QString& text);

    /// A location as every message shows it: the password of a server location stands as "***". Takes
    /// any text, a malformed one too.
    static QString shown(const QString& text);

    bool isServer() const { return m_server; }
    /// The SQLite file.
    QString file() const { return m_file; }
    QString host() const { return m_host; }
    int port() const { return m_port; }
    QString user() const { return m_user; }
    QString password() const { return m_password; }
    QString database() const { return m_database; }
    QString shown() const { return shown(m_text); }

private:
    QString m_text;
    bool m_server = false;
    QString m_file;
    QString m_host;
    int m_port = 5432;
    QString m_user;
    QString m_password;
    QString m_database;
};

} // namespace searchdata::cli
