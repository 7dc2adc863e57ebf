#include "Connection.h"
#include "NewDiary.h"
#include "ServerAddress.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <tuple>

namespace {

// The exit code, standard output and standard error of a run of the tool. Each argument is
// passed as printf's %b makes it, so "\\0351" stands for a byte that is not UTF-8 text.
// password: PGPASSWORD for the tool, none when empty (and then no ~/.pgpass is read either).
std::tuple<int, QString, QString> runTool(const QStringList &arguments, const QString &workingDirectory,
                                          const QString &password = QString())
{
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("PGPASSWORD"));
    environment.insert(QStringLiteral("PGPASSFILE"), QStringLiteral("/nonexistent/pgpass"));
    if (!password.isEmpty())
        environment.insert(QStringLiteral("PGPASSWORD"), password);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("/bin/sh"), QStringList{"-c", "for a do set -- \"$@\" \"$(printf %b \"$a\")\"; shift; done; exec \"$0\" \"$@\"",
                                                         QStringLiteral(MEALWRIGHT_NEWDB)} + arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {-1, {}, QStringLiteral("the tool did not finish normally")};
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// The first column of every row of a statement on the database at path, opened read-only; the
// reason instead when it cannot be opened or read.
QStringList rows(const QString &path, const QString &sql)
{
    Connection connection(QStringLiteral("tst_newdb-read"));
    // A server database is read as it is, with or without the diary's tables.
    if (ServerAddress::isAddress(path)) {
        if (const Status opened = connection.openAsIs(path); !opened)
            return {opened.reason()};
    } else if (const OpenResult opened = connection.open(path, Access::ReadOnly); !opened.ok())
        return {opened.reason()};
    const Result<QStringList> found = connection.statement(sql).texts();
    return found ? *found : QStringList{found.reason()};
}

// The tables of the server database at address.
QString serverTables(const QString &address)
{
    return rows(address, "SELECT count(*) FROM information_schema.tables WHERE table_schema = 'public'").value(0);
}

// A diary file as another program may have left it: the meal fixture with times in other forms
// (meals 31 and 70), a unit with a gap before its ID and 1,200 more meals of Bob's (IDs 100001
// to 101200, amounts 1 to 1200), then the changes given.
QString makeFileToCopy(const QString &path, const QStringList &changes)
{
    const QString made = TestDatabase::createMealFixture(path);
    return !made.isEmpty() ? made : TestDatabase::execute(path, QStringList{
        "UPDATE Meals SET \"When\" = '2002-08-13T12:30' WHERE ID = 31", "UPDATE Meals SET \"When\" = '2002-08-15 19:00' WHERE ID = 70",
        "INSERT INTO Units (ID, Units) VALUES (20, 'bowl')",
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1200) INSERT INTO Meals (ID, Who, \"When\","
        " Food, Amount, Units) SELECT 100000 + i, 'Bob', '2003-01-01 12:00:00', 'Apple', i, 'each' FROM n"} + changes);
}

} // namespace

class TestNewDb : public QObject
{
    Q_OBJECT

private slots:
    void toolCreatesTheFile_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("empty") << QStringList{"new.mdb"} << "new.mdb";
        QTest::newRow("demo, blank and # in the name") << QStringList{"--demo", "my diary #2.mdb"} << "my diary #2.mdb";
        QTest::newRow("255 bytes") << QStringList{QString(251, u'n') + ".mdb"} << QString(251, u'n') + ".mdb";
    }
    void toolCreatesTheFile()
    {
        SKIP_ON_SERVER("a file's case");
        QFETCH(QStringList, arguments);
        QFETCH(QString, fileName);
        QTemporaryDir dir;
        const QString path = dir.filePath(fileName);
        const bool demo = arguments.contains("--demo");
        const QString before = QDate::currentDate().toString(Qt::ISODate);
        const auto [code, out, err] = runTool(arguments, dir.path());
        QCOMPARE(std::pair(code, err), std::pair(0, QString()));
        QCOMPARE(TestDatabase::snapshot(dir.path()).keys(), QStringList{path});

        // The report says what is really in the file.
        const QString contents = rows(path, "SELECT printf('%d clients, %d foods and %,d meals', (SELECT count(*)"
                                            " FROM Clients), (SELECT count(*) FROM Foods), (SELECT count(*) FROM Meals))")
                                     .value(0);
        if (!demo)
            QCOMPARE(QStringList({contents, rows(path, "SELECT group_concat(Units) FROM (SELECT Units FROM Units ORDER BY ID)")[0]}),
                     QStringList({"0 clients, 0 foods and 0 meals", "g,oz,lb,cup,tbsp,tsp,fl oz,ml,slice,piece,serving,each,bar,packet"}));
        QCOMPARE(out, demo ? "Created " + path + " with the demo diary of " + contents + ".\n"
                           : QString("Created %1, an empty diary with the %2 standard units.\n")
                                 .arg(path, rows(path, "SELECT count(*) FROM Units").value(0)));
        // The demo diary ends today.
        const QString lastDay = rows(path, "SELECT max(substr(\"When\", 1, 10)) FROM Meals").value(0);
        QVERIFY2(!demo || lastDay == before || lastDay == QDate::currentDate().toString(Qt::ISODate), qPrintable(lastDay));
    }

    // Runs that create nothing leave the folder, which holds the file diary.mdb and the folder
    // folder.mdb, as it was.
    // The food catalogue: its foods and entries as the tool reports them and as the file holds them.
    void toolMakesTheCatalogue()
    {
        SKIP_ON_SERVER("a file's case");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("full.mdb"));
        const auto [code, out, err] = runTool({QStringLiteral("--catalogue"), path}, dir.path());
        QCOMPARE(std::pair(code, err), std::pair(0, QString()));
        QCOMPARE(out, "Created " + path + " with the food catalogue of 5,632 foods in 16,059 entries.\n");
        QCOMPARE(rows(path, "SELECT printf('%d %d %d', count(DISTINCT Food), count(*), (SELECT count(*) FROM Units)) FROM Foods"),
                 QStringList("5632 16059 17"));
    }

    void toolLeavesTheFolder_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("text"); // on standard output for exit code 0, else on standard error; %1 the folder
        QTest::newRow("existing file") << QStringList{"diary.mdb", "--demo"} << 1 << "The file %1/diary.mdb already exists. Mealwright does not overwrite";
        QTest::newRow("existing folder") << QStringList{"folder.mdb"} << 1 << "%1/folder.mdb is a folder.";
        QTest::newRow("missing folder") << QStringList{"nowhere/a.mdb"} << 1 << "The folder %1/nowhere does not exist.";
        QTest::newRow("folder is a file") << QStringList{"diary.mdb/a.mdb"} << 1 << "%1/diary.mdb is not a folder.";
        QTest::newRow("no file") << QStringList{} << 2 << "Usage: mealwright-newdb FILE [--catalogue | --demo]";
        QTest::newRow("catalogue and demo") << QStringList{"both.mdb", "--catalogue", "--demo"} << 2
                                            << "--catalogue and --demo cannot go together";
        // A name that is not UTF-8 text would be changed; U+FFFD is what such a name reads as.
        QTest::newRow("name not UTF-8") << QStringList{"caf\\0351.mdb"} << 1 << "caf\\xE9.mdb is not UTF-8 text";
        QTest::newRow("name read from bytes not UTF-8") << QStringList{"caf\uFFFD.mdb"} << 1 << "not UTF-8 text";
        QTest::newRow("help") << QStringList{"--help", "new.mdb"} << 0 << "--demo";
    }
    void toolLeavesTheFolder()
    {
        SKIP_ON_SERVER("a file's case");
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, text);
        QTemporaryDir dir;
        QFile file(dir.filePath("diary.mdb"));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("Keep these words.\n") > 0 && file.flush());
        QVERIFY(QDir(dir.path()).mkdir("folder.mdb"));
        const QMap<QString, QByteArray> before = TestDatabase::snapshot(dir.path());
        const auto [code, out, err] = runTool(arguments, dir.path());
        QCOMPARE(code, exitCode);
        QVERIFY2((code == 0 ? out : err).contains(text.replace("%1", dir.path())), qPrintable(out + err));
        QCOMPARE(code == 0 ? err : out, QString());
        QCOMPARE(TestDatabase::snapshot(dir.path()), before);
    }

    // A new diary that fails after its file was begun leaves the folder as it was: no hidden
    // temporary file, no journal, and a file that another program put at the name untouched.
    void lateFailureLeavesNothing()
    {
        SKIP_ON_SERVER("a file's case");
        for (const bool nameTaken : {false, true}) {
            QTemporaryDir dir;
            const QString path = dir.filePath("late.mdb");
            const Status made = NewDiary::create(path, [&](Connection &connection) {
                connection.statement("INSERT INTO Clients VALUES ('Ann', 1500)").exec();
                QFile other(path); // another program's, put at the name meanwhile
                return nameTaken && other.open(QIODevice::NewOnly) && other.write("kept") ? Status() : Status::failure("full");
            });
            QVERIFY2(made.reason().contains(nameTaken ? "already exists" : "full"), qPrintable(made.reason()));
            QCOMPARE(TestDatabase::snapshot(dir.path()).keys(), nameTaken ? QStringList{path} : QStringList{});
            QFile left(path);
            QVERIFY(!nameTaken || (left.open(QIODevice::ReadOnly) && left.readAll() == "kept"));
        }
    }

    // The temporary files of a program killed while it made a diary go when the next diary is
    // made in the folder; those of a live program, recent ones and files not ours stay.
    void staleTemporariesGo()
    {
        SKIP_ON_SERVER("a file's case");
        QTemporaryDir dir;
        const QString gone = QStringLiteral(".mealwright-%1-").arg(INT_MAX); // no process has that number
        QStringList kept{gone + "2.tmp", QStringLiteral(".mealwright-%1-1.tmp").arg(QCoreApplication::applicationPid()), ".mealwright-1.tmp"};
        for (const QString &name : kept + QStringList{gone + "1.tmp", gone + "1.tmp-journal"}) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly) && (name == kept[0] || file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime)));
        }
        QVERIFY(NewDiary::create(dir.filePath("new.mdb")));
        kept << "new.mdb";
        kept.sort();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), kept);
    }


    // --server on the test server's database, emptied first and given the statements, with
    // PGPASSWORD when a password is given: what the tool says and what the database holds then.
    // --from copies diary.mdb, the file of makeFileToCopy(), to which the statements go instead.
    void serverTool_data()
    {
        QTest::addColumn<QString>("address"); // PORT: the test server's
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said"); // how standard output or, on failure, standard error begins
        QTest::addColumn<QString>("holds"); // clients, foods and units; "1 table"; empty: no table
        const QString diary = "postgresql://postgres@127.0.0.1:PORT/tst_newdb?sslmode=disable";
        const QString user = "postgresql://tst_newdb_counsellor@127.0.0.1:PORT/tst_newdb", made = "The diary could not be made in ";
        const QString copied = "The diary could not be copied to tst_newdb on 127.0.0.1: The ";
        const QString units = "g,oz,lb,cup,tbsp,tsp,fl oz,ml,slice,piece,serving,each,bar,packet";
        const auto row = [](const char *name, const QString &address, const char *option, const char *password,
                            const QStringList &statements, int exitCode, const QString &said, const QString &holds) {
            QTest::newRow(name) << address << option << password << statements << exitCode << said << holds;
        };
        row("empty", diary, "", "", {}, 0, "Created tst_newdb on 127.0.0.1, an empty diary with the 14 standard units.\n", "0 0 " + units);
        row("demo", diary, "--demo", "", {}, 0, "Created tst_newdb on 127.0.0.1 with the demo diary of 3 clients, 43 foods and ", "3 43 " + units);
        row("catalogue", diary, "--catalogue", "", {}, 0, "Created tst_newdb on 127.0.0.1 with the food catalogue of 5,632 foods in "
            "16,059 entries.\n", "0 16059 " + units + ",large,medium,small");
        row("holds a table", diary, "--demo", "", {"CREATE TABLE Notes (Line text)"}, 1,
            made + "tst_newdb on 127.0.0.1: The database tst_newdb on 127.0.0.1 already holds tables.", "1 table");
        row("wrong port", "postgresql://postgres@127.0.0.1:1/tst_newdb?sslmode=disable", "", "", {}, 1,
            made + "tst_newdb on 127.0.0.1: No database server answers at that host and port.", "");
        row("wrong host", "postgresql://postgres@127.0.0.2:PORT/tst_newdb?sslmode=disable", "", "", {}, 1,
            made + "tst_newdb on 127.0.0.2: No database server answers at that host and port.", "");
        row("no such database", "postgresql://postgres@127.0.0.1:PORT/tst_newdb_none", "", "", {}, 1,
            made + "tst_newdb_none on 127.0.0.1: The server holds no database by that name.", "");
        row("wrong password", user, "", "wrong", {}, 1, made + "tst_newdb on 127.0.0.1: The server did not accept the user name", "");
        row("no password", user, "", "", {}, 1, made + "tst_newdb on 127.0.0.1: The server asks for a password, and none was given.", "");
        // Everyone may use the schema, as in a database as the server first makes it.
        row("may not make tables", user, "", "right", {"GRANT USAGE ON SCHEMA public TO PUBLIC"}, 1,
            made + "tst_newdb on 127.0.0.1: The server does not allow you", "");
        row("password in the address", "postgresql://postgres:right@127.0.0.1:PORT/tst_newdb", "", "", {}, 2,
            "mealwright-newdb: The diary address is not one Mealwright can use: it holds a password.", "");
        // A copy refused: nothing of it is kept, and the reason names the row.
        row("not a date", diary, "--from", "", {"UPDATE Meals SET \"When\" = '2002-13-45 08:00:00' WHERE ID = 20"}, 1,
            copied + "Meals row with ID 20 holds \"2002-13-45 08:00:00\" in When, which is not a date and time.", "");
        // After many batches of meals went to the server.
        row("late in the meals", diary, "--from", "", {"UPDATE Meals SET \"When\" = 'soon' WHERE ID = 101150"}, 1,
            copied + "Meals row with ID 101150 holds \"soon\" in When, which is not a date and time.", "");
        row("text amount", diary, "--from", "", {"UPDATE Meals SET Amount = 'two' WHERE ID = 70"}, 1,
            copied + "Meals row with ID 70 holds \"two\" in Amount, which is not a number.", "");
        row("text flag", diary, "--from", "", {"UPDATE Foods SET EntreeFlag = 'yes' WHERE ID = 2"}, 1,
            copied + "Foods row with ID 2 holds \"yes\" in EntreeFlag, which is not a number (0 for no).", "");
        // A file without the unique index, as another program made it: the server refuses "CUP".
        row("units twice", diary, "--from", "", {"DROP INDEX UnitsByName", "INSERT INTO Units (ID, Units) VALUES (21, 'CUP')"}, 1,
            copied + "Units rows with ID 1 to 21 could not be copied, so nothing was: The diary already holds", "");
    }
    void serverTool()
    {
        if (!TestDatabase::onServer())
            QSKIP("a case of a diary on a server");
        QFETCH(QString, address);
        QFETCH(QString, option);
        QFETCH(QString, password);
        QFETCH(QStringList, statements);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        QFETCH(QString, holds);
        const QString diary = TestDatabase::serverDiary();
        const bool copy = option == "--from";
        QTemporaryDir dir;
        QCOMPARE(TestDatabase::emptyServerDiary(diary), QString());
        QCOMPARE(makeFileToCopy(dir.filePath("diary.mdb"), copy ? statements : QStringList()), QString());
        QCOMPARE(TestDatabase::execute(diary, copy ? QStringList() : statements), QString());
        QCOMPARE(TestDatabase::executeAsSuperuser({"DROP ROLE IF EXISTS tst_newdb_counsellor",
                                                   "CREATE ROLE tst_newdb_counsellor LOGIN PASSWORD 'right'"}), QString());
        QStringList arguments{"--server", address.replace("PORT", QString::number(ServerAddress::fromUri(diary)->port))};
        if (!option.isEmpty())
            arguments << option << QStringList{"diary.mdb"}.mid(0, copy);
        const auto [code, out, err] = runTool(arguments, dir.path(), password);
        QCOMPARE(code, exitCode);
        QVERIFY2((code == 0 ? out : err).startsWith(said) && (code == 0 ? err : out).isEmpty(), qPrintable(out + err));
        const QString tables = serverTables(diary);
        QCOMPARE(tables == "1" ? "1 table" : tables == "0" ? "" : rows(diary, "SELECT (SELECT count(*) FROM Clients) || ' ' ||"
                 " (SELECT count(*) FROM Foods) || ' ' || string_agg(Units, ',' ORDER BY ID) FROM Units").value(0), holds);
    }

    // --from copies every row with its ID and every time in the server's one form, makes the
    // indexes, and numbers new rows on from the largest ID.
    void diaryFileIsCopied()
    {
        if (!TestDatabase::onServer())
            QSKIP("a case of a diary on a server");
        const QString address = TestDatabase::serverDiary();
        QCOMPARE(TestDatabase::emptyServerDiary(address), QString());
        QTemporaryDir dir;
        const QString file = dir.filePath("clinic diary.mdb");
        QCOMPARE(makeFileToCopy(file, {}), QString());
        const auto [code, out, err] = runTool({"--server", address, "--from", "clinic diary.mdb"}, dir.path());
        QCOMPARE(std::pair(code, err), std::pair(0, QString()));
        QCOMPARE(out, "Copied clinic diary.mdb to tst_newdb on 127.0.0.1: 3 clients, 7 foods, 15 units and 1,211 meals.\n");
        // Each table as the file's engine reads it; numbers in thousandths, alike on both engines.
        for (const char *table : {"ID || '|' || Who || '|' || %W || '|' || Food || '|' || CAST(Amount * 1000 AS INTEGER) || '|' || Units FROM Meals",
                                  "ID || '|' || Food || '|' || Units || '|' || CAST(CaloriesPerUnit * 1000 AS INTEGER) || '|' || CAST("
                                  "VegetableServings * 1000 AS INTEGER) || '|' || CAST(FruitServings * 1000 AS INTEGER) || '|' || EntreeFlag"
                                  " || '|' || SupplementFlag FROM Foods", "ID || '|' || Units FROM Units",
                                  "Who || '|' || CAST(CalorieBudget AS INTEGER) FROM Clients"}) {
            const QString select = QStringLiteral("SELECT %1 ORDER BY 1").arg(table);
            QCOMPARE(rows(address, QString(select).replace("%W", "to_char(\"When\", 'YYYY-MM-DD HH24:MI:SS')")),
                     rows(file, QString(select).replace("%W", "strftime('%Y-%m-%d %H:%M:%S', \"When\")")));
        }
        QCOMPARE(rows(address, "SELECT ID || ' ' || \"When\" FROM Meals WHERE ID IN (31, 70) UNION ALL SELECT Food || ' ' || EntreeFlag FROM Foods"
                               " WHERE ID = 3 UNION ALL SELECT count(*) || ' ' || sum(Amount) FROM Meals WHERE ID > 100000"),
                 QStringList({"31 2002-08-13 12:30:00", "70 2002-08-15 19:00:00", "Chicken pasta -1", "1200 720600"}));
        QCOMPARE(rows(address, "SELECT string_agg(indexname, ',' ORDER BY indexname) FROM pg_indexes WHERE tablename = 'meals'"),
                 QStringList("meals_pkey,mealsbyclientandtime,mealsbyfood"));
        QCOMPARE(rows(address, "INSERT INTO Meals (Who, \"When\", Food, Amount, Units) VALUES ('Ann', '2002-08-21 08:00:00', 'Apple', 1,"
                               " 'each') RETURNING ID") + rows(address, "INSERT INTO Foods (Food, Units) VALUES ('Pear', 'each') RETURNING ID")
                     + rows(address, "INSERT INTO Units (Units) VALUES ('mug') RETURNING ID"),
                 QStringList({"101201", "8", "21"}));
    }

    // The README's SQL for a clinic's role, run as it stands: a member reads and writes the four
    // tables and can do nothing else; a role that is no member cannot even connect.
    void clinicRoleOfTheReadme()
    {
        if (!TestDatabase::onServer())
            QSKIP("a case of a diary on a server");
        QFile readme(QStringLiteral(MEALWRIGHT_README));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(readme.readAll());
        const qsizetype begin = text.indexOf("```sql\n") + 7;
        const QStringList statements = text.mid(begin, text.indexOf(";\n```", begin) - begin).split(u';');
        QCOMPARE(statements.size(), 9);
        QCOMPARE(TestDatabase::executeAsSuperuser({"DROP DATABASE IF EXISTS clinic WITH (FORCE)", "DROP ROLE IF EXISTS maeve, liam,"
                                                   " mealwright_clinic, tst_newdb_outsider", "CREATE DATABASE clinic",
                                                   "CREATE ROLE tst_newdb_outsider LOGIN PASSWORD 'outside'"}), QString());
        const QString clinic = TestDatabase::serverAddress("postgres", "clinic");
        QCOMPARE(TestDatabase::createMealFixture(clinic), QString());
        QCOMPARE(TestDatabase::execute(clinic, statements), QString());

        Connection maeve(QStringLiteral("tst_newdb-maeve"));
        const OpenResult opened = maeve.open(TestDatabase::serverAddress("maeve", "clinic"), Access::ReadWrite, "change-me-maeve");
        QVERIFY2(opened.ok(), qPrintable(opened.reason()));
        for (const char *allowed : {"INSERT INTO Meals (Who, \"When\", Food, Amount, Units) VALUES ('Bob', '2002-08-21 12:00:00', 'Apple', 1, 'each')",
                                    "UPDATE Meals SET Amount = 2 WHERE ID = 40001", "DELETE FROM Meals WHERE ID = 60"})
            QVERIFY2(maeve.statement(allowed).exec(), allowed);
        QCOMPARE(rows(clinic, "SELECT string_agg(ID || ' ' || Amount, ',') FROM Meals WHERE Who = 'Bob'"), QStringList("40001 2"));
        for (const char *refused : {"CREATE TABLE Notes (Line text)", "DROP TABLE Meals", "TRUNCATE Units",
                                    "CREATE TEMPORARY TABLE Scratch (Line text)", "SELECT setval('meals_id_seq', 1)"}) {
            Connection::Statement run = maeve.statement(refused);
            QVERIFY2(!run.exec() && run.status().reason().contains("does not allow you"), refused);
        }
        Connection outsider(QStringLiteral("tst_newdb-outsider"));
        QCOMPARE(outsider.open(TestDatabase::serverAddress("tst_newdb_outsider", "clinic"), Access::ReadOnly, "outside").failure,
                 OpenFailure::NotAllowed);
    }
};

QTEST_GUILESS_MAIN(TestNewDb)
#include "tst_newdb.moc"
