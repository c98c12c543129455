#include "searchdata/DatabaseHandler.h"
#include "searchdata/Resources.h"
#include "searchdata/Diagnostics.h"
#include "searchdata/UiServices.h"
#include "support/TestDatabase.h"

#include <QSemaphore>
#include <thread>

using namespace searchdata;
using namespace searchdata::test;

namespace {

class DatabaseHandlerTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        ui = std::make_shared<HeadlessUiServices>(std::chrono::seconds(20));
        UiServices::install(ui);
        ASSERT_TRUE(db().ExecuteSql("CREATE TABLE t (id INTEGER PRIMARY KEY, v VARCHAR(255))"));
    }
    void TearDown() override
    {
        UiServices::install(nullptr);
        DatabaseTest::TearDown();
    }
    qint64 count(const QString& where = "1 = 1") { return testDb().scalar("SELECT COUNT(*) FROM t WHERE " + where).toLongLong(); }
    bool insert(int id, const QString& v) { return db().ExecuteSql(QStringLiteral("INSERT INTO t (id, v) VALUES (%1, %2)").arg(id).arg(db().SqlQuote(v))); }

    std::shared_ptr<HeadlessUiServices> ui;
};

TEST_P(DatabaseHandlerTest, BadSqlIsReportedWithTheDatabasesMessageAndReturnsFalse)
{
    EXPECT_FALSE(db().ExecuteSql("INSERT INTO no_such_table VALUES (1)"));
    const auto report = Diagnostics::instance().lastError();
    ASSERT_TRUE(report.has_value());
    EXPECT_TRUE(report->text.contains("no_such_table")) << qPrintable(report->text);
    EXPECT_FALSE(db().lastError().isEmpty());
    EXPECT_EQ(db().OpenSqlRecordset("SELECT nonsense FROM nowhere"), nullptr);
    EXPECT_EQ(Diagnostics::instance().reportCount(), 2);
}

TEST_P(DatabaseHandlerTest, QuotedTextsComeBackExactly)
{
    const QStringList texts = {"O'Neil", "both ' and \"", "back\\slash \\' end\\", "100% _under_", "Grüße, 日本語", "", "  padded  "};
    for (int i = 0; i < texts.size(); ++i)
        ASSERT_TRUE(insert(i + 1, texts[i]));
    auto rs = db().OpenSqlRecordset("SELECT id, v FROM t ORDER BY id");
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->RecordCount(), texts.size());
    for (int i = 0; !rs->EndOfFile(); rs->MoveNext(), ++i)
        EXPECT_EQ(rs->field("V").text(), texts[i]) << i;
}

TEST_P(DatabaseHandlerTest, QuotedTextsComeBackExactlyWhateverTheHostSetItsConnectionTo)
{
    // A connection that its host set up its own way, then handed to the library.
    const auto hosts = testDb().openAnotherConnection();
    ASSERT_NE(hosts, nullptr);
    if (GetParam() == DbKind::PostgreSQL) {
        ASSERT_TRUE(hosts->ExecuteSql("SET standard_conforming_strings = off"));
    }
    DatabaseHandler handed(hosts->connectionName());
    const QString text = "C:\\new\\table\\'s";
    auto rs = handed.OpenSqlRecordset("SELECT " + handed.SqlQuote(text) + " AS v");
    ASSERT_NE(rs, nullptr) << qPrintable(handed.lastError());
    EXPECT_EQ(rs->field("v").text(), text);
}

TEST_P(DatabaseHandlerTest, OddNamesAreQuotedSafely)
{
    const QString table = "Odd \"table\" [x]";
    ASSERT_TRUE(db().ExecuteSql("CREATE TABLE " + db().BracketName(table) + " (" + db().BracketName("a b\"c]") + " INTEGER)"));
    ASSERT_TRUE(db().ExecuteSql("INSERT INTO " + db().BracketName(table) + " VALUES (5)"));
    auto rs = db().OpenSqlRecordset("SELECT " + db().QualifiedName(table, "a b\"c]") + " AS n FROM " + db().BracketName(table));
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->field("n").toInt32().valueOr(0), 5);
    EXPECT_TRUE(db().tableExists(table));
}

TEST_P(DatabaseHandlerTest, DateAndBooleanLiteralsAreStoredAsValues)
{
    ASSERT_TRUE(db().ExecuteSql("CREATE TABLE d (id INTEGER, at " + db().dialect().declaredType(7, 0) + ", flag " +
                                db().dialect().declaredType(11, 0) + ")"));
    const QDateTime when(QDate(2003, 7, 4), QTime(13, 5, 9));
    ASSERT_TRUE(db().ExecuteSql("INSERT INTO d VALUES (1, " + db().SqlDate(when) + ", " + db().SqlBoolean(true) + ")"));
    ASSERT_TRUE(db().ExecuteSql("INSERT INTO d VALUES (2, NULL, " + db().SqlBoolean(false) + ")"));
    auto rs = db().OpenSqlRecordset("SELECT id FROM d WHERE at = " + db().SqlDate(when) + " AND flag = " + db().SqlBoolean(true));
    ASSERT_NE(rs, nullptr);
    ASSERT_EQ(rs->RecordCount(), 1);
    rs = db().OpenSqlRecordset("SELECT at, flag FROM d ORDER BY id");
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->field("at").toDateTime().value(), when);
    EXPECT_TRUE(rs->field("flag").toBoolean().value());
    rs->MoveNext();
    EXPECT_TRUE(rs->field("at").isNull());
    EXPECT_FALSE(rs->field("flag").toBoolean().value());
}

TEST_P(DatabaseHandlerTest, BoundValuesAndRowCounts)
{
    ASSERT_TRUE(db().ExecuteSql("INSERT INTO t (id, v) VALUES (?, ?)", QVariantList{1, QString("it's")}));
    ASSERT_TRUE(db().ExecuteSql("INSERT INTO t (id, v) VALUES (?, ?)", QVariantList{2, QString("two")}));
    int changed = -1;
    ASSERT_TRUE(db().ExecuteSql("UPDATE t SET v = ? WHERE id >= ?", QVariantList{QString("x"), 1}, nullptr, &changed));
    EXPECT_EQ(changed, 2);
    auto rs = db().OpenSqlRecordset("SELECT id FROM t WHERE v = ?", QVariantList{QString("x")});
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->RecordCount(), 2);
}

TEST_P(DatabaseHandlerTest, BoundDatesMatchDateLiterals)
{
    ASSERT_TRUE(db().ExecuteSql("CREATE TABLE d (id INTEGER, at " + db().dialect().declaredType(7, 0) + ")"));
    const QDateTime when(QDate(2003, 3, 5), QTime(13, 5, 9));
    ASSERT_TRUE(db().ExecuteSql("INSERT INTO d VALUES (?, ?)", QVariantList{1, Value(when).toVariant()}));
    auto rs = db().OpenSqlRecordset("SELECT id FROM d WHERE at = " + db().SqlDate(when));
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->RecordCount(), 1);
}

TEST_P(DatabaseHandlerTest, HelpersBuildStatementsThatRun)
{
    QString fields, values, set;
    db().AddInsertPair(fields, values, "id", "1");
    db().AddInsertPair(fields, values, "v", db().SqlQuote("a'b"));
    EXPECT_EQ(fields, db().BracketName("id") + ", " + db().BracketName("v"));
    ASSERT_TRUE(db().ExecuteSql("INSERT INTO t (" + fields + ") VALUES (" + values + ")"));
    db().AddSetPair(set, "v", db().SqlQuote("c"));
    EXPECT_EQ(set, db().BracketName("v") + " = 'c'");
    ASSERT_TRUE(db().ExecuteSql("UPDATE t SET " + set));

    EXPECT_TRUE(db().RowExists("v", "t", db().SqlQuote("c")).value());
    EXPECT_FALSE(db().RowExists("v", "t", db().SqlQuote("a'b")).value());
    EXPECT_FALSE(db().RowExists("v", "missing", "1").ok());
}

TEST_P(DatabaseHandlerTest, TableRecordsetOfAMissingTableIsNothingWithoutAnError)
{
    Diagnostics::instance().clearReports();
    EXPECT_EQ(db().OpenTableRecordset("SearchColumnConfiguration"), nullptr);
    EXPECT_EQ(Diagnostics::instance().reportCount(), 0);
    ASSERT_TRUE(insert(1, "a"));
    auto rs = db().OpenTableRecordset("t");
    ASSERT_NE(rs, nullptr);
    Value v;
    EXPECT_TRUE(GetOptionalField(*rs, "v", v));
    EXPECT_EQ(v.text(), "a");
    EXPECT_FALSE(GetOptionalField(*rs, "MergeName", v));
    EXPECT_EQ(v.text(), "a");
}

TEST_P(DatabaseHandlerTest, TransactionsCommitAndRollBack)
{
    TransactionState tx;
    ASSERT_TRUE(db().BeginTableTransaction(tx));
    ASSERT_TRUE(insert(1, "kept"));
    ASSERT_TRUE(db().CommitTableTransaction(tx));
    db().EndTableTransaction(tx);

    TransactionState tx2;
    ASSERT_TRUE(db().BeginTableTransaction(tx2));
    ASSERT_TRUE(insert(2, "undone"));
    db().EndTableTransaction(tx2);

    EXPECT_EQ(count(), 1);
    EXPECT_EQ(db().transactionLevel(), 0);
}

TEST_P(DatabaseHandlerTest, NestedTransactionsBecomeSavepoints)
{
    TransactionState outer, inner, inner2;
    ASSERT_TRUE(db().BeginTableTransaction(outer));
    ASSERT_TRUE(insert(1, "outer"));
    ASSERT_TRUE(db().BeginTableTransaction(inner));
    EXPECT_EQ(db().transactionLevel(), 2);
    ASSERT_TRUE(insert(2, "inner, undone"));
    db().EndTableTransaction(inner);
    ASSERT_TRUE(db().BeginTableTransaction(inner2));
    ASSERT_TRUE(insert(3, "inner, committed"));
    ASSERT_TRUE(db().CommitTableTransaction(inner2));
    db().EndTableTransaction(inner2);
    ASSERT_TRUE(db().CommitTableTransaction(outer));
    db().EndTableTransaction(outer);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(count("id = 2"), 0);

    // An inner commit is undone with the outer transaction.
    TransactionState o, i;
    ASSERT_TRUE(db().BeginTableTransaction(o));
    ASSERT_TRUE(db().BeginTableTransaction(i));
    ASSERT_TRUE(insert(4, "gone with outer"));
    ASSERT_TRUE(db().CommitTableTransaction(i));
    db().EndTableTransaction(i);
    db().EndTableTransaction(o);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(db().transactionLevel(), 0);
}

TEST_P(DatabaseHandlerTest, AFailedStatementInsideATransactionSpoilsOnlyItself)
{
    TransactionState tx;
    ASSERT_TRUE(db().BeginTableTransaction(tx));
    ASSERT_TRUE(insert(1, "before"));
    EXPECT_FALSE(insert(1, "duplicate key"));
    ASSERT_TRUE(insert(2, "after"));
    ASSERT_TRUE(db().CommitTableTransaction(tx));
    db().EndTableTransaction(tx);
    EXPECT_EQ(count(), 2);

    // The same at each level of nested transactions, before and after an inner one ends either way.
    for (const bool innerCommits : {true, false}) {
        SCOPED_TRACE(innerCommits ? "inner committed" : "inner rolled back");
        SD_ASSERT_SQL(testDb(), "DELETE FROM t");
        TransactionState outer, inner;
        ASSERT_TRUE(db().BeginTableTransaction(outer));
        ASSERT_TRUE(insert(1, "outer"));
        ASSERT_TRUE(db().BeginTableTransaction(inner));
        EXPECT_FALSE(insert(1, "duplicate key in inner"));
        ASSERT_TRUE(insert(2, "inner"));
        EXPECT_FALSE(insert(2, "duplicate key in inner"));
        if (innerCommits) {
            ASSERT_TRUE(db().CommitTableTransaction(inner));
        }
        db().EndTableTransaction(inner);
        EXPECT_FALSE(insert(1, "duplicate key in outer"));
        ASSERT_TRUE(insert(3, "outer again"));
        ASSERT_TRUE(db().CommitTableTransaction(outer));
        db().EndTableTransaction(outer);
        EXPECT_EQ(count(), innerCommits ? 3 : 2);
        EXPECT_EQ(count("id = 2"), innerCommits ? 1 : 0);
    }
}

TEST_P(DatabaseHandlerTest, AWholeTransactionRunsItsWorkOnceWhenNothingFails)
{
    int runs = 0;
    EXPECT_TRUE(db().RunTransaction([&] {
        ++runs;
        return insert(1, "one") && insert(2, "two");
    }));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(db().transactionLevel(), 0);
    EXPECT_EQ(Diagnostics::instance().reportCount(), 0);

    // Work that gives up keeps nothing, and says nothing it did not say itself.
    EXPECT_FALSE(db().RunTransaction([&] { return insert(3, "three") && false; }));
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(Diagnostics::instance().reportCount(), 0);
}

TEST_P(DatabaseHandlerTest, AStatementThatFailsInAWholeTransactionIsReportedOnceAndNothingOfTheWorkStays)
{
    int runs = 0;
    EXPECT_FALSE(db().RunTransaction([&] {
        ++runs;
        return insert(1, "first") && insert(1, "duplicate key") && insert(2, "never");
    }));
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(db().transactionLevel(), 0);
    // PostgreSQL runs the work a second time, the careful way; only that run's failure is said.
    EXPECT_EQ(runs, GetParam() == DbKind::PostgreSQL ? 2 : 1);
    EXPECT_EQ(Diagnostics::instance().reportCount(), 1);
    ASSERT_TRUE(Diagnostics::instance().lastError().has_value());
    EXPECT_FALSE(db().lastError().isEmpty());
}

TEST_P(DatabaseHandlerTest, AFailureOfTheFirstRunOnlyLeavesTheWorkOfTheSecondOnce)
{
    // Work whose first run meets a failure and whose second does not: on PostgreSQL the first run is
    // undone unreported; on SQLite there is one run, and it fails as it stands.
    int runs = 0;
    const bool done = db().RunTransaction([&] {
        ++runs;
        if (!insert(runs, "row of run " + QString::number(runs)))
            return false;
        if (runs == 1 && !db().ExecuteSql("UPDATE no_such_table SET v = 'x'"))
            return false;
        return insert(10 + runs, "end of run " + QString::number(runs));
    });
    if (GetParam() == DbKind::PostgreSQL) {
        EXPECT_TRUE(done);
        EXPECT_EQ(runs, 2);
        EXPECT_EQ(count(), 2);
        EXPECT_EQ(count("id IN (2, 12)"), 2);
        EXPECT_EQ(Diagnostics::instance().reportCount(), 0);
    } else {
        EXPECT_FALSE(done);
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(count(), 0);
        EXPECT_EQ(Diagnostics::instance().reportCount(), 1);
    }
}

TEST_P(DatabaseHandlerTest, AWholeTransactionInsideAnotherIsASavepointOfIt)
{
    TransactionState outer;
    ASSERT_TRUE(db().BeginTableTransaction(outer));
    ASSERT_TRUE(insert(1, "outer"));
    int runs = 0;
    EXPECT_FALSE(db().RunTransaction([&] {
        ++runs;
        return insert(2, "inner") && insert(1, "duplicate key");
    }));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(db().RunTransaction([&] { return insert(3, "inner kept"); }));
    ASSERT_TRUE(db().CommitTableTransaction(outer));
    db().EndTableTransaction(outer);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(count("id IN (1, 3)"), 2);
}

// Another connection, on a thread of its own, holds a write lock on table t for `holdMs`.
class LockHolder {
public:
    LockHolder(const TestDatabase& testDb, DbKind kind, int holdMs)
    {
        m_thread = std::thread([this, location = testDb.location(), kind, holdMs] {
            auto other = DatabaseHandler::open(location).value();
            QString lockSql = kind == DbKind::SQLite ? "BEGIN IMMEDIATE" : "BEGIN";
            other->ExecuteSql(lockSql);
            other->ExecuteSql(kind == DbKind::SQLite ? "INSERT INTO t (id, v) VALUES (100, 'other')"
                                                     : "UPDATE t SET v = 'other' WHERE id = 1");
            m_locked.release();
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
            other->ExecuteSql("COMMIT");
        });
        m_locked.acquire();
    }
    ~LockHolder() { m_thread.join(); }

private:
    QSemaphore m_locked;
    std::thread m_thread;
};

TEST_P(DatabaseHandlerTest, AStatementWaitsForALockWithTheLockedMessageAndThenSucceeds)
{
    ASSERT_TRUE(insert(1, "mine"));
    const CDebugLockedMessage message = MakeLockedMessage("Saving the row", "Row in use");
    {
        LockHolder holder(testDb(), GetParam(), 800);
        ASSERT_TRUE(db().ExecuteSql("UPDATE t SET v = 'changed' WHERE id = 1", &message));
    }
    EXPECT_TRUE(ui->requests().contains("locked: Row in use: Saving the row")) << qPrintable(ui->requests().join('\n'));
    EXPECT_TRUE(ui->requests().contains("locked cleared"));
    EXPECT_FALSE(ui->lockedMessageShown());
    EXPECT_EQ(count("v = 'changed'"), 1);
}

TEST_P(DatabaseHandlerTest, AStatementInsideATransactionWaitsForALockAndKeepsWhatCameBefore)
{
    ASSERT_TRUE(insert(1, "mine"));
    {
        LockHolder holder(testDb(), GetParam(), 800);
        TransactionState tx;
        ASSERT_TRUE(db().BeginTableTransaction(tx));
        ASSERT_TRUE(insert(2, "before the wait"));
        ASSERT_TRUE(db().ExecuteSql("UPDATE t SET v = 'changed' WHERE id = 1"));
        ASSERT_TRUE(insert(3, "after the wait"));
        ASSERT_TRUE(db().CommitTableTransaction(tx));
        db().EndTableTransaction(tx);
    }
    EXPECT_TRUE(ui->requests().contains("locked cleared")) << qPrintable(ui->requests().join('\n'));
    EXPECT_EQ(count("v = 'changed'"), 1);
    EXPECT_EQ(count("id IN (2, 3)"), 2);
}

TEST_P(DatabaseHandlerTest, GivingUpTheWaitFailsTheStatementAndLosesNothing)
{
    ASSERT_TRUE(insert(1, "mine"));
    ui->setLockTimeout(std::chrono::milliseconds(300));
    {
        LockHolder holder(testDb(), GetParam(), 2500);
        EXPECT_FALSE(db().ExecuteSql("UPDATE t SET v = 'changed' WHERE id = 1"));
        const auto report = Diagnostics::instance().lastError();
        ASSERT_TRUE(report.has_value());
        EXPECT_TRUE(report->text.contains("lock")) << qPrintable(report->text);
    }
    EXPECT_EQ(count("v = 'changed'"), 0);
    EXPECT_EQ(count("v = 'other'"), 1); // the other user's work stands
    EXPECT_TRUE(ui->requests().contains("locked: " + GetResourceText(9128) + ": " + GetResourceText(9129)));
}

TEST_P(DatabaseHandlerTest, AWholeTransactionWaitsForALockAndWritesItsWorkOnce)
{
    ASSERT_TRUE(insert(1, "mine"));
    int runs = 0;
    {
        LockHolder holder(testDb(), GetParam(), 1200);
        EXPECT_TRUE(db().RunTransaction([&] {
            ++runs;
            return insert(2, "before the wait") && db().ExecuteSql("UPDATE t SET v = 'changed' WHERE id = 1") && insert(3, "after the wait");
        }));
    }
    EXPECT_GE(runs, 1);
    EXPECT_TRUE(ui->requests().contains("locked cleared")) << qPrintable(ui->requests().join('\n'));
    EXPECT_EQ(count("v = 'changed'"), 1);
    EXPECT_EQ(count("id IN (2, 3)"), 2);
    EXPECT_EQ(Diagnostics::instance().reportCount(), 0);
}

SD_INSTANTIATE_DATABASE_SUITE(DatabaseHandlerTest);

TEST(DatabaseHandlerOpen, AServerThatCannotBeOpenedIsNamedWithoutThePassword)
{
    Diagnostics::instance().clearReports();
    const auto opened = DatabaseHandler::open("postgresql://nobody:pw-secret@127.0.0.1:1/parts");
    ASSERT_FALSE(opened);
    EXPECT_TRUE(opened.error().startsWith("cannot open postgresql://nobody@127.0.0.1:1/parts: ")) << qPrintable(opened.error());
    const auto report = Diagnostics::instance().lastError();
    ASSERT_TRUE(report.has_value());
    EXPECT_FALSE(report->text.contains("pw-secret")) << qPrintable(report->text);
}

} // namespace
