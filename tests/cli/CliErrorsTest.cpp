#include "cli/CliTestSupport.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSemaphore>
#include <QSqlQuery>
#include <QStandardPaths>
#include <thread>
#include <unistd.h>

using namespace searchdata::test;

namespace {

using CliErrors = CliTest;

TEST_F(CliErrors, ADatabaseThatCannotBeOpenedIsNamed)
{
    const QString missing = dir.filePath("missing.sqlite");
    SD_EXPECT_FAILS(runRaw({"--db", missing, "--table", "Files", "columns", "list"}), 1, "cannot open " + missing + ": no such file");
    EXPECT_FALSE(QFile::exists(missing)); // not made on the way
    SD_EXPECT_FAILS(runRaw({"--db", dir.path(), "--table", "Files", "columns", "list"}), 1,
                    "cannot open " + dir.path() + ": it is a folder, not a database file");
    const QString text = dir.filePath("notes.txt");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("not a database at all\n").repeated(100));
    file.close();
    SD_EXPECT_FAILS(runRaw({"--db", text, "--table", "Files", "columns", "list"}), 1, "cannot open " + text + ": the file is not a database");
}

// A server location is taken whole or not at all, and its password never shows.
TEST_F(CliErrors, AServerLocationIsReadWholeAndItsPasswordNeverShows)
{
    struct Case {
        const char* location;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {"postgresql://nobody:pw-secret@127.0.0.1:99999/parts", 2, "the port \"99999\" is no number from 1 to 65535"},
        {"postgresql://nobody:pw-secret@127.0.0.1:/parts", 2, "the port \"\" is no number"},
        {"postgresql://user@:notaport/db", 2, "it names no host"},
        {"postgresql://@[::1/db", 2, "the \"[\" before the host is not closed"},
        {"postgresql://nobody:pw-secret@[::1]x/db", 2, "\"x\" follows the host"},
        {"postgresql://nobody:pw-secret@localhost", 2, "it names no database"},
        {"postgres://nobody:pw-secret@localhost/a/b", 2, "\"a/b\" is no database name"},
        {"postgresql://nobody:pw-secret@localhost/parts?sslmode=disable", 2, "options after \"?\""},
        {"postgresql://:pw-secret@localhost/parts", 2, "no user name stands before \"@\""},
        {"postgresql://nobody:pw-secret@127.0.0.1:1/parts", 1,
         "cannot open postgresql://nobody:***@127.0.0.1:1/parts: the database server cannot be reached"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        for (const QStringList& mode : {QStringList{}, QStringList{"--verbose"}}) {
            const CliRun refused = runRaw(mode + QStringList{"--db", c.location, "--table", "Files", "columns", "list"});
            EXPECT_EQ(refused.exitCode, c.exitCode) << refused;
            EXPECT_TRUE(refused.err.contains(c.message)) << refused;
            EXPECT_FALSE(refused.err.contains("pw-secret")) << refused;
        }
    }
}

TEST_F(CliErrors, TheProgramAloneShowsItsUsageAndTellsItsVersion)
{
    const CliRun bare = runRaw({});
    EXPECT_EQ(bare.exitCode, 2) << bare;
    EXPECT_TRUE(bare.err.startsWith("Usage: searchdata --db LOCATION")) << bare;
    EXPECT_TRUE(bare.out.isEmpty()) << bare;
    SD_EXPECT_FAILS(runRaw({"--db", database, "--quiet"}), 2, "Usage: searchdata");

    const CliRun version = runRaw({"--version"});
    EXPECT_EQ(version.exitCode, 0) << version;
    EXPECT_EQ(version.out, "searchdata " SEARCHDATA_VERSION "\n");
    const CliRun help = runRaw({"--help"});
    EXPECT_EQ(help.exitCode, 0) << help;
    EXPECT_TRUE(help.out.contains("--version")) << help;
}

// A saved filter or template that does not reach its file is a failure, never reported as kept.
TEST_F(CliErrors, AProfileThatCannotBeWrittenIsAFailure)
{
    QFile plain(dir.filePath("plain.txt"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QStringList profiles = {"/proc/nope/x.ini", dir.path(), dir.filePath("plain.txt/x.ini")};
    for (const QString& path : profiles) {
        SCOPED_TRACE(qPrintable(path));
        const QStringList common = {"--db", database, "--table", "Files", "--quiet", "--profile", path};
        SD_EXPECT_FAILS(runRaw(common + QStringList{"filter", "save", "--where", "PartNo = P-1"}), 1,
                        "cannot save the filter: the profile " + path + " cannot be written");
        SD_EXPECT_FAILS(runRaw(common + QStringList{"template", "save", "--record", "1"}), 1,
                        "cannot save the template: the profile " + path + " cannot be written");
    }
}

TEST_F(CliErrors, AReadOnlyProfileIsAFailure)
{
    // The superuser writes any file; the program then runs as a user without that power.
    QStringList wrapper;
    if (geteuid() == 0) {
        if (QStandardPaths::findExecutable("runuser").isEmpty())
            GTEST_SKIP() << "running as the superuser, and no runuser to run the program as another user";
        wrapper = {"runuser", "-u", "nobody", "--"};
        ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    }
    const QString path = dir.filePath("kept.ini");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Other]\nKey=1\n");
    file.close();
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    ASSERT_TRUE(QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));

    const CliRun refused = CliProgram(dir.path()).run(
        {"--db", database, "--table", "Files", "--quiet", "--profile", path, "filter", "save", "--where", "PartNo = P-1"}, wrapper);
    EXPECT_EQ(refused.exitCode, 1) << refused;
    EXPECT_TRUE(refused.err.contains("cannot save the filter: the profile " + path + " cannot be written")) << refused;
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "[Other]\nKey=1\n");
}

// The database's own text and its statements are for --verbose; the message says what failed in words.
TEST_F(CliErrors, AFailureOfTheDatabaseIsSaidInWordsAndItsOwnTextIsForVerbose)
{
    const QStringList save = {"--db", database, "--table", "Files", "--quiet", "--read-only", "values", "set", "--record", "1", "PartNo=P-9"};
    const CliRun plain = runRaw(save);
    EXPECT_EQ(plain.exitCode, 1) << plain;
    EXPECT_TRUE(plain.err.contains("cannot save the values of record 1 of Files: the database is open for reading only")) << plain;
    EXPECT_EQ(rawDatabaseText(plain.err), "") << plain;

    const CliRun verbose = runRaw(QStringList{"--verbose"} + save);
    EXPECT_EQ(verbose.exitCode, 1) << verbose;
    EXPECT_TRUE(verbose.err.contains("readonly database")) << verbose;
    EXPECT_TRUE(verbose.err.contains("[UPDATE ") || verbose.err.contains("[INSERT ")) << verbose;
    EXPECT_TRUE(verbose.err.endsWith("searchdata: error: cannot save the values of record 1 of Files: the database is open for reading only\n"))
        << verbose;

    exec("DROP TABLE FilesSearchData");
    const CliRun missing = run({"values", "set", "--record", "1", "PartNo=P-9"});
    EXPECT_EQ(missing.exitCode, 1) << missing;
    EXPECT_TRUE(missing.err.contains("a table of the search data is missing (\"check\" names what differs)")) << missing;
    EXPECT_EQ(rawDatabaseText(missing.err), "") << missing;
}

// A statement that meets another user's lock says so even with --quiet, and gives up after --lock-wait.
TEST_F(CliErrors, AWaitForAnotherUserIsToldEvenWhenQuiet)
{
    const QString before = snapshot();
    {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other-user");
        other.setDatabaseName(database);
        ASSERT_TRUE(other.open());
        QSqlQuery lock(other);
        ASSERT_TRUE(lock.exec("BEGIN IMMEDIATE")) << qPrintable(lock.lastError().text());
        const CliRun waited = run({"--lock-wait", "1", "values", "set", "--record", "1", "PartNo=P-9"});
        EXPECT_EQ(waited.exitCode, 1) << waited;
        EXPECT_TRUE(waited.err.contains("(waiting for another user)")) << waited;
        EXPECT_TRUE(waited.err.contains("another user kept the data locked for longer than the program waits")) << waited;
        EXPECT_EQ(rawDatabaseText(waited.err), "") << waited;
        EXPECT_TRUE(lock.exec("ROLLBACK"));
    }
    QSqlDatabase::removeDatabase("other-user");
    EXPECT_EQ(snapshot(), before);
    SD_EXPECT_FAILS(run({"--lock-wait", "soon", "values", "show", "--record", "1"}), 2, "--lock-wait takes a whole number");
}

// Opening the file is a statement too: it waits while another user writes the file, then goes on.
TEST_F(CliErrors, OpeningTheFileWaitsForAnotherUserWritingIt)
{
    QSemaphore locked;
    std::thread other([&] {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "writing-user");
            db.setDatabaseName(database);
            db.open();
            QSqlQuery lock(db);
            lock.exec("BEGIN EXCLUSIVE");
            locked.release();
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            lock.exec("ROLLBACK");
        }
        QSqlDatabase::removeDatabase("writing-user");
    });
    locked.acquire();
    const CliRun shown = run({"--lock-wait", "30", "values", "show", "--record", "1"});
    other.join();
    EXPECT_EQ(shown.exitCode, 0) << shown;
    EXPECT_TRUE(shown.err.contains("(waiting for another user)")) << shown;
    EXPECT_TRUE(shown.out.contains("P-4701-B")) << shown;
}

TEST_F(CliErrors, AFileWithoutWritePermissionRefusesChanges)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind the superuser; --read-only stands in for them";
    const QString before = snapshot();
    ASSERT_TRUE(QFile::setPermissions(database, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    SD_EXPECT_FAILS(run({"values", "set", "--record", "1", "PartNo=P-9"}), 1, "the database is open for reading only");
    EXPECT_EQ(snapshot(), before);
}

TEST_F(CliErrors, BadUsageGivesExitCodeTwoAndSaysWhatIsWrong)
{
    SD_EXPECT_FAILS(runRaw({"--table", "Files", "columns", "list"}), 2, "--db is required");
    SD_EXPECT_FAILS(runRaw({"--db", database, "columns", "list"}), 2, "--table is required (tables with search columns: Files, Packets)");
    SD_EXPECT_FAILS(run({"frobnicate"}), 2, "unknown command \"frobnicate\"");
    SD_EXPECT_FAILS(run({"columns"}), 2, "\"columns\" needs one of: list, add, edit, move, delete");
    SD_EXPECT_FAILS(run({"columns", "list", "--colour"}), 2, "unknown option --colour");
    SD_EXPECT_FAILS(run({"columns", "list", "--record", "1"}), 2, "--record does not apply to \"columns list\"");
    SD_EXPECT_FAILS(run({"columns", "add"}), 2, "\"columns add\" needs NAME");
    SD_EXPECT_FAILS(run({"filter", "--limit", "-1", "--where", "Size > 1"}), 2, "--limit takes a whole number");
    SD_EXPECT_FAILS(run({"values", "show", "--record"}), 2, "--record needs a value");
}

TEST_F(CliErrors, ErrorsAreJsonWithJson)
{
    const CliRun failed = run({"--json", "values", "show", "--record", "9999"});
    EXPECT_EQ(failed.exitCode, 1);
    const QJsonObject error = QJsonDocument::fromJson(failed.err.toUtf8()).object();
    EXPECT_EQ(error["exitCode"].toInt(), 1) << failed;
    EXPECT_TRUE(error["error"].toString().contains("no record with Id 9999")) << failed;
}

// The same program on a server database: made, changed, read back and filtered.
class CliPostgres : public CliTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(server.ok()) << qPrintable(server.error());
    }
    CliRun runOnServer(const QStringList& args) const
    {
        return runRaw(QStringList{"--db", server.location(), "--profile", dir.filePath("p.ini"), "--quiet", "--table", "Files"} + args);
    }
    TestDatabase server{DbKind::PostgreSQL};
};

TEST_F(CliPostgres, RunsOnAServerDatabase)
{
    const CliRun made = runRaw({"--db", server.location(), "--quiet", "demo", "init", "--records", "12"});
    ASSERT_EQ(made.exitCode, 0) << made;
    ASSERT_EQ(runOnServer({"columns", "add", "Tags", "--type", "keyword"}).exitCode, 0);
    SD_EXPECT_FAILS(runOnServer({"values", "set", "--record", "5", "Customer=Nobody"}), 1, "not in the picklist of Customer");
    ASSERT_EQ(runOnServer({"values", "set", "--record", "5", "PartNo=P-55", "Customer=Phillips Mfg"}).exitCode, 0);
    ASSERT_EQ(runOnServer({"keywords", "add", "--record", "5", "Tags", "red"}).exitCode, 0);
    const CliRun filtered = runOnServer({"--json", "filter", "--where", "Customer = Phillips Mfg", "--and", "Tags includes red"});
    ASSERT_EQ(filtered.exitCode, 0) << filtered;
    EXPECT_TRUE(filtered.json()["sql"].toString().contains("\"FilesSearchData\".\"Customer\" = 'Phillips Mfg'")) << filtered;
    const QJsonArray records = filtered.json()["records"].toArray();
    ASSERT_EQ(records.size(), 1) << filtered;
    EXPECT_EQ(records[0].toObject()["Id"].toInt(), 5);
    EXPECT_EQ(records[0].toObject()["Part Number"].toString(), "P-55");
    EXPECT_EQ(runOnServer({"check"}).exitCode, 0);
    SD_EXPECT_FAILS(runOnServer({"--read-only", "values", "set", "--record", "5", "PartNo=P-6"}), 1, "the database is open for reading only");
}

TEST_F(CliPostgres, ThePasswordOfTheLocationNeverShows)
{
    // The test cluster trusts every connection, so a password is accepted and ignored.
    QString location = server.location();
    location.insert(location.indexOf('@'), ":pw-secret");
    ASSERT_EQ(runRaw({"--db", location, "--quiet", "demo", "init", "--records", "3"}).exitCode, 0);
    for (const QStringList& mode : {QStringList{}, QStringList{"--verbose"}}) {
        const CliRun failed = runRaw(mode + QStringList{"--db", location, "--table", "Parts", "values", "show", "--record", "1"});
        EXPECT_EQ(failed.exitCode, 1) << failed;
        EXPECT_TRUE(failed.err.contains("no base table \"Parts\" in " + QString(location).replace("pw-secret", "***"))) << failed;
        EXPECT_FALSE(failed.err.contains("pw-secret")) << failed;
    }
}

} // namespace
