#pragma once

#include "searchdata/Dialect.h"
#include "searchdata/LockedMessage.h"
#include "searchdata/Recordset.h"
#include "searchdata/Result.h"
#include "searchdata/SqlCursor.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

class QSqlQuery;

namespace searchdata {

/// The state of one `BeginTableTransaction` ... `EndTableTransaction` bracket.
struct TransactionState {
    bool begun = false;
    bool committed = false;
    int level = 0; // 1 for a transaction, more for a savepoint inside one
};

/// The library's handle on one database connection: the host's `QSqlDatabase`, its dialect, and the
/// host's answer to schema questions. Statements that meet a lock wait with a locked message;
/// statements that fail are reported to diagnostics and give false, never an exception.
class DatabaseHandler {
public:
    /// Wraps the connection `connectionName` that the host added and opened. On SQLite it turns on
    /// foreign key enforcement, which cascades and picklist relations rely on; on PostgreSQL
    /// standard_conforming_strings, which the quoting of texts relies on. A PostgreSQL connection
    /// that cannot have it is refused: every statement fails, and `lastError` says why.
    explicit DatabaseHandler(const QString& connectionName);
    ~DatabaseHandler();
    DatabaseHandler(const DatabaseHandler&) = delete;
    DatabaseHandler& operator=(const DatabaseHandler&) = delete;

    /// Opens a database by a text of the form "FILE" (SQLite) or
    /// "postgresql://user:password@host:port/database" under a connection name of its own.
    static Result<std::shared_ptr<DatabaseHandler>> open(const QString& location);

    QSqlDatabase database() const;
    QString connectionName() const { return m_connectionName; }
    int DatabaseKind() const { return m_dialect->kind(); }
    const Dialect& dialect() const { return *m_dialect; }
    /// The database with driver and host, for messages and questions to the host.
    QString ConnectionString() const;

    QString BracketName(const QString& name) const { return m_dialect->BracketName(name); }
    QString QualifiedName(const QString& table, const QString& column) const { return m_dialect->QualifiedName(table, column); }
    QString SqlQuote(const QString& text) const { return m_dialect->SqlQuote(text); }
    QString SqlDate(const QDateTime& value) const { return m_dialect->SqlDate(value); }
    QString SqlBoolean(bool value) const { return m_dialect->SqlBoolean(value); }

    /// The host's answer to a schema question: 0 goes on, 1 to 5 end the check with that answer.
    using QueryConversionFunction = std::function<int(const QString& connectionString, const QString& table, int flag)>;
    void setQueryConversion(QueryConversionFunction answer) { m_queryConversion = std::move(answer); }
    int QueryConversion(const QString& connectionString, const QString& table, int flag);

    /// Runs one statement. While another connection holds a lock it needs, shows `lockedMessage` (or
    /// the standard one) through the UI services and retries until the lock goes or the wait is
    /// given up. `rowsAffected`, when given, receives the count of changed rows.
    bool ExecuteSql(const QString& sql, const IDebugLockedMessage* lockedMessage = nullptr, int* rowsAffected = nullptr);
    /// The same with positional values bound to the statement's "?" marks.
    bool ExecuteSql(const QString& sql, const QVariantList& values, const IDebugLockedMessage* lockedMessage = nullptr, int* rowsAffected = nullptr);

    /// The rows of a SELECT, or null when it failed (reported to diagnostics).
    std::unique_ptr<Recordset> OpenSqlRecordset(const QString& sql, int cursorType = adOpenStatic, int lockType = adLockReadOnly,
                                                const IDebugLockedMessage* lockedMessage = nullptr);
    std::unique_ptr<Recordset> OpenSqlRecordset(const QString& sql, const QVariantList& values, const IDebugLockedMessage* lockedMessage = nullptr);
    /// All rows of a table, or null when the table does not exist (not an error) or cannot be read.
    std::unique_ptr<Recordset> OpenTableRecordset(const QString& table, int cursorType = adOpenKeyset, int lockType = adLockOptimistic,
                                                  const IDebugLockedMessage* lockedMessage = nullptr);
    static void CloseRecordset(std::unique_ptr<Recordset>& recordset) { recordset.reset(); }
    /// The rows of a SELECT one at a time, for results too large to hold; null when it failed
    /// (reported). Where the driver cannot keep a result apart from later statements (PostgreSQL), the
    /// client library holds the result in its compact form instead.
    std::unique_ptr<SqlCursor> OpenSqlCursor(const QString& sql, const IDebugLockedMessage* lockedMessage = nullptr);

    /// Whether the database has a table of this name (exact spelling first, then ignoring case).
    bool tableExists(const QString& table) const;

    /// Begins a transaction, or a savepoint when one is already open, so that routines nest.
    bool BeginTableTransaction(TransactionState& state, const IDebugLockedMessage* lockedMessage = nullptr);
    bool CommitTableTransaction(TransactionState& state);
    /// Rolls back what `state` began and did not commit; called on every way out.
    void EndTableTransaction(TransactionState& state);
    /// Runs `work` as one transaction, whole or not at all, and gives whether it was committed; `work`
    /// returns false when it fails. On PostgreSQL, where a savepoint before each statement costs a
    /// round trip, an outermost transaction first runs without them: should a statement fail or meet
    /// a lock, that run is rolled back, its reports dropped, and `work` runs again the careful way,
    /// where locks are waited for and failures reported. So `work` must do the same when run twice.
    bool RunTransaction(const std::function<bool()>& work, const IDebugLockedMessage* lockedMessage = nullptr);
    /// How many transactions and savepoints are open on this connection.
    int transactionLevel() const { return m_level; }

    /// Whether a row of `table` has `field` equal to the SQL literal `literal`.
    Result<bool> RowExists(const QString& field, const QString& table, const QString& literal);

    /// Adds `field` (quoted here) and `valueSql` to an INSERT's field and value lists.
    void AddInsertPair(QString& fields, QString& values, const QString& field, const QString& valueSql) const;
    /// Adds "field = valueSql" to an UPDATE's SET list.
    void AddSetPair(QString& list, const QString& field, const QString& valueSql) const;

    /// The database's message of the last failed statement.
    QString lastError() const { return m_lastError; }

private:
    bool runWithRetry(const QString& sql, const QVariantList* values, const IDebugLockedMessage* lockedMessage,
                      const std::function<void(QSqlQuery&)>& onSuccess, bool forwardOnly = true);
    bool execPlain(const QString& sql);
    void reportFailure(const QString& sql, const QString& error);
    std::shared_ptr<QSqlQuery> preparedQuery(const QString& sql);
    bool& statementSavepointOpen(int level);
    /// The values to run BEGIN, COMMIT and savepoints with: none where they can be kept prepared.
    const QVariantList* transactionControlValues() const;

    QString m_connectionName;
    bool m_ownsConnection = false;
    const Dialect* m_dialect;
    QueryConversionFunction m_queryConversion;
    int m_level = 0;
    // The levels at which the savepoint of the last statement is still open (PostgreSQL): it is
    // released in the round trip that makes the next statement's, or with its level.
    QList<bool> m_statementSavepointOpen;
    // A first run of RunTransaction without statement savepoints, and whether a statement of it failed.
    bool m_unguarded = false;
    bool m_unguardedFailed = false;
    QString m_lastError;
    QString m_refusal; // why the connection is refused; blank when it is not
    // Statements with bound values, prepared once and run many times; emptied by schema changes.
    QHash<QString, std::shared_ptr<QSqlQuery>> m_prepared;
    QSqlError m_preparedError;
};

/// A transaction (or savepoint) for one scope: begun at construction, rolled back at the end of the
/// scope unless committed. Never throws.
class TableTransaction {
public:
    explicit TableTransaction(DatabaseHandler& db, const IDebugLockedMessage* lockedMessage = nullptr)
        : m_db(db), m_begun(db.BeginTableTransaction(m_state, lockedMessage))
    {
    }
    ~TableTransaction() { m_db.EndTableTransaction(m_state); }
    TableTransaction(const TableTransaction&) = delete;
    TableTransaction& operator=(const TableTransaction&) = delete;

    /// Whether the transaction could be begun.
    bool begun() const { return m_begun; }
    bool commit() { return m_begun && m_db.CommitTableTransaction(m_state); }

private:
    DatabaseHandler& m_db;
    TransactionState m_state;
    bool m_begun;
};

} // namespace searchdata
