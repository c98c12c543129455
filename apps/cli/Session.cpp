#include "Session.h"

#include "CommandLine.h"
#include "Location.h"
#include "Output.h"
#include "searchdata/CCommon.h"
#include "searchdata/Diagnostics.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStandardPaths>

namespace searchdata::cli {

namespace {

/// Opens the connection of a location under a name of its own and hands it to the library as a host
/// would. Opened here rather than by the library so that no message ever carries the password, and so
/// that each failure is said in words.
std::shared_ptr<DatabaseHandler> openConnection(const Location& location, const QString& name, bool readOnly)
{
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(location.isServer() ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), name);
        if (location.isServer()) {
            db.setHostName(location.host());
            db.setPort(location.port());
            db.setUserName(location.user());
            db.setPassword(location.password());
            db.setDatabaseName(location.database());
        } else {
            db.setDatabaseName(location.file());
            db.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=200")
                                          : QStringLiteral("QSQLITE_BUSY_TIMEOUT=200"));
        }
        if (!db.isValid())
            error = QStringLiteral("the database driver for %1 is not installed").arg(location.isServer() ? "PostgreSQL" : "SQLite");
        else if (!db.open())
            error = databaseTextInWords(db.lastError().text());
    }
    auto handler = error.isEmpty() ? std::make_shared<DatabaseHandler>(name) : nullptr;
    if (handler && !handler->database().isValid())
        error = handler->lastError();
    // SQLite opens any file, and meets a file that is none of its own at the first statement; that
    // statement waits for another user's lock as every other does.
    else if (handler && !location.isServer() && !handler->OpenSqlRecordset(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")))
        error = databaseTextInWords(handler->lastError());
    if (!error.isEmpty()) {
        handler.reset();
        QSqlDatabase::removeDatabase(name);
        fail(QStringLiteral("cannot open %1: %2").arg(location.shown(), error));
    }
    return handler;
}

/// Tables that the library keeps beside a base table, left out where the user picks a base table.
bool isSearchSideTable(const QString& name)
{
    return name.compare(CFilterColumns::definitionTableName(), Qt::CaseInsensitive) == 0
        || name.contains(QLatin1String("SearchData"), Qt::CaseInsensitive)
        || name.contains(QLatin1String("SearchKeyword"), Qt::CaseInsensitive)
        || name.startsWith(QLatin1String("Picklist"), Qt::CaseInsensitive);
}

} // namespace

Session::Session(const Invocation& invocation, bool mayCreate) : m_invocation(invocation)
{
    const QString text = invocation.value(QStringLiteral("db"));
    if (text.isEmpty())
        usageError(QStringLiteral("--db is required: an SQLite file or postgresql://user:password@host:port/database"));
    const Location location = Location::parse(text);
    m_location = location.shown();
    if (!location.isServer()) {
        if (QFileInfo(location.file()).isDir())
            fail(QStringLiteral("cannot open %1: it is a folder, not a database file").arg(m_location));
        if (!mayCreate && !QFileInfo::exists(location.file()))
            fail(QStringLiteral("cannot open %1: no such file (\"demo init\" makes a new database)").arg(m_location));
    }
    static int connections = 0;
    m_connectionName = QStringLiteral("searchdata-cli-%1").arg(++connections);
    const bool readOnly = invocation.has(QStringLiteral("read-only"));
    clearLibraryReports();
    m_db = openConnection(location, m_connectionName, readOnly);
    if (readOnly && location.isServer() && !m_db->ExecuteSql(QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY")))
        failWithReason(QStringLiteral("cannot make the connection to %1 read-only").arg(m_location));
    m_catalog = std::make_shared<Catalog>(m_db);

    QString profilePath = invocation.value(QStringLiteral("profile"));
    if (profilePath.isEmpty()) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
        QDir().mkpath(folder);
        profilePath = QDir(folder).filePath(QStringLiteral("searchdata.ini"));
    }
    m_profile = std::make_shared<IniProfile>(profilePath);
}

Session::~Session()
{
    m_search.reset();
    m_catalog.reset();
    m_db.reset();
    if (!m_connectionName.isEmpty())
        QSqlDatabase::removeDatabase(m_connectionName);
}

void Session::checkProfileWritten(const QString& what) const
{
    if (m_profile->accessFailed())
        fail(QStringLiteral("%1: the profile %2 cannot be written").arg(what, m_profile->fileName()));
}

void Session::openSearch(const QString& table)
{
    const QString name = table.isEmpty() ? m_invocation.value(QStringLiteral("table")) : table;
    if (name.isEmpty()) {
        const QStringList known = tablesWithColumns();
        usageError(QStringLiteral("--table is required") +
                   (known.isEmpty() ? QString() : QStringLiteral(" (tables with search columns: %1)").arg(known.join(QStringLiteral(", ")))));
    }
    m_table = GetCatalogTable(*m_catalog, name);
    if (!m_table || isSearchSideTable(m_table->name)) {
        QStringList tables;
        for (const CatalogTablePtr& t : m_catalog->Tables())
            if (!isSearchSideTable(t->name))
                tables << t->name;
        fail(QStringLiteral("no base table \"%1\" in %2 (tables: %3)")
                 .arg(name, m_location, tables.isEmpty() ? QStringLiteral("none") : tables.join(QStringLiteral(", "))));
    }
    for (const CatalogKey& k : m_table->keys)
        if (k.kind == kkPrimary && k.columns.size() == 1)
            m_key = k.columns.first();
    if (m_key.isEmpty())
        fail(QStringLiteral("the table %1 has no primary key of one column, which search data needs").arg(m_table->name));

    clearLibraryReports();
    m_search = CCommon().CreateSearchFilterObject(m_db, std::make_shared<NamedBaseTable>(m_table->name), m_catalog, m_profile, 0,
                                                  DescribeBaseTable(*m_table, m_key));
    if (!m_search || !m_search->FilterColumns())
        failWithReason(QStringLiteral("cannot open the search data of %1").arg(m_table->name));
}

std::shared_ptr<CFilterColumn> Session::column(const QString& name) const
{
    if (auto c = columns().Item(name); c && !name.trimmed().isEmpty())
        return c;
    QStringList names;
    for (const auto& c : columns())
        names << c->Name();
    fail(QStringLiteral("no column \"%1\" in %2 (columns: %3)")
             .arg(name, tableName(), names.isEmpty() ? QStringLiteral("none") : names.join(QStringLiteral(", "))));
}

RecordEntry Session::record(const QString& idText) const
{
    bool ok = false;
    const qint32 id = idText.trimmed().toInt(&ok);
    if (!ok)
        usageError(QStringLiteral("a record is named by its key, a whole number, not \"%1\"").arg(idText));
    const std::optional<CatalogColumn> key = GetTableColumn(m_table, m_key);
    const QVariant bound = key && key->type == adVarWChar ? QVariant(QString::number(id)) : QVariant(id);
    clearLibraryReports();
    auto rs = m_db->OpenSqlRecordset(QStringLiteral("SELECT COUNT(*) AS n FROM %1 WHERE %2 = ?").arg(m_db->BracketName(tableName()), m_db->BracketName(m_key)),
                                     QVariantList{bound});
    if (!rs)
        failWithReason(QStringLiteral("cannot read the table %1").arg(tableName()));
    if (rs->field(QStringLiteral("n")).toInt32().valueOr(0) == 0)
        fail(QStringLiteral("no record with %1 %2 in %3").arg(m_key, QString::number(id), tableName()));
    return RecordEntry(id);
}

QList<qint32> Session::recordIds() const
{
    QList<qint32> ids;
    auto rs = m_db->OpenSqlRecordset(QStringLiteral("SELECT %1 AS id FROM %2 ORDER BY %1").arg(m_db->BracketName(m_key), m_db->BracketName(tableName())));
    if (!rs)
        failWithReason(QStringLiteral("cannot read the table %1").arg(tableName()));
    for (; !rs->EndOfFile(); rs->MoveNext())
        ids << rs->field(QStringLiteral("id")).toInt32().valueOr(0);
    return ids;
}

QStringList Session::tablesWithColumns() const
{
    QStringList tables;
    if (!GetCatalogTable(*m_catalog, CFilterColumns::definitionTableName()))
        return tables;
    auto rs = m_db->OpenSqlRecordset(QStringLiteral("SELECT DISTINCT %1 AS t FROM %2 ORDER BY 1")
                                         .arg(m_db->BracketName(QStringLiteral("BaseTable")), m_db->BracketName(CFilterColumns::definitionTableName())));
    for (; rs && !rs->EndOfFile(); rs->MoveNext())
        tables << rs->field(QStringLiteral("t")).text();
    return tables;
}

} // namespace searchdata::cli
