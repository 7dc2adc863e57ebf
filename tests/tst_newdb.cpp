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

// Every row of table on the diary at path (a file or a server), its fields joined by "|", "When"
// written as in the file; in the order of the first field.
QStringList tableRows(const QString &path, const QString &table, const QString &where = QStringLiteral("TRUE"))
{
    static const QMap<QString, QString> fields = {
        {"Meals", "ID, Who, %W, Food, Amount, Units"},
        {"Foods", "ID, Food, Units, CaloriesPerUnit, VegetableServings, FruitServings, EntreeFlag, SupplementFlag"},
        {"Units", "ID, Units"},
        {"Clients", "Who, CalorieBudget"}};
    const QString when = ServerAddress::isAddress(path) ? "to_char(\"When\", 'YYYY-MM-DD HH24:MI:SS')" : "\"When\"";
    Connection connection(QStringLiteral("tst_newdb-rows"));
    if (const Status opened = connection.openAsIs(path); !opened)
        return {opened.reason()};
    const auto found = connection.statement("SELECT " + QString(fields[table]).replace("%W", when) + " FROM " + table
                                            + " WHERE " + where + " ORDER BY 1")
                           .rows([](const Connection::Statement &row) {
                               QStringList values;
                               for (int i = 0; i < row.columnCount(); ++i)
                                   values << row.value(i).toString();
                               return values.join(u'|');
                           });
    return found ? QStringList(found->begin(), found->end()) : QStringList{found.reason()};
}

// The tables of the server database at address.
QString serverTables(const QString &address)
{
    return rows(address, "SELECT count(*) FROM information_schema.tables WHERE table_schema = 'public'").value(0);
}

// A diary file as another program may have left it: the meal fixture, with times in other forms
// (meals 31 and 70), a unit of its own with a gap before its ID, and 1,200 more meals of Bob's
// (IDs 100001 to 101200, amounts 1 to 1200), followed by changes.
QString makeFileToCopy(const QString &path, const QStringList &changes)
{
    if (const QString made = TestDatabase::createMealFixture(path); !made.isEmpty())
        return made;
    return TestDatabase::execute(
        path, QStringList{"UPDATE Meals SET \"When\" = '2002-08-13T12:30' WHERE ID = 31",
                          "UPDATE Meals SET \"When\" = '2002-08-15 19:00' WHERE ID = 70",
                          "INSERT INTO Units (ID, Units) VALUES (20, 'bowl')",
                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1200)"
                          " INSERT INTO Meals (ID, Who, \"When\", Food, Amount, Units)"
                          " SELECT 100000 + i, 'Bob', '2003-01-01 12:00:00', 'Apple', i, 'each' FROM n"}
                  + changes);
}

const QString standardUnits = "1|g,2|oz,3|lb,4|cup,5|tbsp,6|tsp,7|fl oz,8|ml,9|slice,10|piece,11|serving,12|each,13|bar,14|packet";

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


    // --server makes the diary in the empty database: the tables, the standard units and what
    // the option adds, and says what it made.
    void serverDiaryIsMade_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("said"); // %F and %M: the foods and meals the database holds
        QTest::addColumn<QString>("counts"); // clients, foods and units
        QTest::newRow("empty") << QStringList{} << "Created tst_newdb on 127.0.0.1, an empty diary with the 14 standard units.\n"
                               << "0 0 14";
        QTest::newRow("demo") << QStringList{"--demo"}
                              << "Created tst_newdb on 127.0.0.1 with the demo diary of 3 clients, %F foods and %M meals.\n"
                              << "3 %F 14";
        QTest::newRow("catalogue") << QStringList{"--catalogue"}
                                   << "Created tst_newdb on 127.0.0.1 with the food catalogue of 5,632 foods in 16,059 entries.\n"
                                   << "0 16059 17";
    }
    void serverDiaryIsMade()
    {
        if (!TestDatabase::onServer())
            QSKIP("a case of a diary on a server");
        QFETCH(QStringList, options);
        QFETCH(QString, said);
        QFETCH(QString, counts);
        const QString address = TestDatabase::serverDiary();
        QCOMPARE(TestDatabase::emptyServerDiary(address), QString());
        QTemporaryDir dir;
        const auto [code, out, err] = runTool(QStringList{"--server", address} + options, dir.path());
        QCOMPARE(std::pair(code, err), std::pair(0, QString()));
        const QString foods = rows(address, "SELECT count(*) FROM Foods").value(0);
        const QString meals = rows(address, "SELECT count(*) FROM Meals").value(0);
        QCOMPARE(out, QString(said).replace("%F", foods).replace("%M", QLocale(QLocale::English).toString(meals.toLongLong())));
        QCOMPARE(rows(address, "SELECT (SELECT count(*) FROM Clients) || ' ' || (SELECT count(*) FROM Foods) || ' ' ||"
                               " (SELECT count(*) FROM Units)"),
                 QStringList(QString(counts).replace("%F", foods)));
        QCOMPARE(serverTables(address), "4");
        QCOMPARE(tableRows(address, "Units", "ID <= 14").join(u','), standardUnits);
        // The demo diary has meals, of its three clients only.
        QVERIFY(!options.contains("--demo") || meals.toLongLong() > 0);
        QCOMPARE(rows(address, "SELECT count(*) FROM Meals WHERE Who NOT IN (SELECT Who FROM Clients)"), QStringList("0"));
    }

    // A database that holds tables is not touched.
    void serverDatabaseWithTablesIsRefused()
    {
        if (!TestDatabase::onServer())
            QSKIP("a case of a diary on a server");
        const QString address = TestDatabase::serverDiary();
        QCOMPARE(TestDatabase::emptyServerDiary(address), QString());
        QCOMPARE(TestDatabase::execute(address, {"CREATE TABLE Notes (Line text)", "INSERT INTO Notes VALUES ('Keep this')"}), QString());
        QTemporaryDir dir;
        for (const QStringList &options : {QStringList{"--demo"}, QStringList{"--from", "diary.mdb"}}) {
            QCOMPARE(makeFileToCopy(dir.filePath("diary.mdb"), {}), QString());
            const auto [code, out, err] = runTool(QStringList{"--server", address} + options, dir.path());
            QCOMPARE(std::pair(code, out), std::pair(1, QString()));
            QVERIFY2(err.contains("tst_newdb on 127.0.0.1: The database tst_newdb on 127.0.0.1 already holds tables."), qPrintable(err));
            QCOMPARE(serverTables(address), "1");
            QCOMPARE(rows(address, "SELECT Line FROM Notes"), QStringList("Keep this"));
            QFile::remove(dir.filePath("diary.mdb"));
        }
    }

    // --from copies every row with its ID, every time in the server's one form, and new rows
    // are numbered on from the largest ID.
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

        QCOMPARE(tableRows(address, "Meals", "ID < 100000"),
                 QStringList({"1|Ann|2002-08-13 00:00:00|Apple|1|each", "10|Ann|2002-08-13 08:00:00|Shake|2|packet",
                              "20|Ann|2002-08-13 08:00:00|Milk|1|cup", "30|Ann|2002-08-13 12:00:00|Mystery stew|1|bowl",
                              "31|Ann|2002-08-13 12:30:00|Milk|1|tbsp", "40|Ann|2002-08-13 18:05:00|Chicken pasta|1|each",
                              "41|Ann|2002-08-13 23:59:59|Protein bar|1.5|bar", "50|Ann|2002-08-14 00:00:00|Broccoli|2|cup",
                              "60|Bob|2002-08-13 12:00:00|Apple|3|each", "70|Ann|2002-08-15 19:00:00|Milk|8|fl oz",
                              "40000|Ann|2002-08-20 12:00:00|Apple|2|each"}));
        QCOMPARE(rows(address, "SELECT count(*) || ' ' || sum(Amount) || ' ' || min(ID) || ' ' || max(ID) || ' '"
                               " || count(DISTINCT \"When\") FROM Meals WHERE ID > 100000 AND Who = 'Bob'"),
                 QStringList("1200 720600 100001 101200 1"));
        QCOMPARE(tableRows(address, "Foods"),
                 QStringList({"1|Apple|each|95|0|1|0|0", "2|Shake|packet|170|0|0|0|1", "3|Chicken pasta|each|250|0.5|0|-1|0",
                              "4|Protein bar|bar|200|0|0|1|1", "5|Broccoli|cup|30|1|0|0|0", "6|Milk|cup|100|0|0|0|0",
                              "7|Milk|fl oz|12.5|0|0|0|0"}));
        QCOMPARE(tableRows(address, "Units").join(u','), standardUnits + ",20|bowl");
        QCOMPARE(tableRows(address, "Clients"), QStringList({"Ann|1500", "Bob|2000", "Maeve O'Brien|1200"}));
        // The copy is a diary, and new rows get IDs of their own.
        QCOMPARE(rows(address, "INSERT INTO Meals (Who, \"When\", Food, Amount, Units) VALUES ('Ann', '2002-08-21 08:00:00',"
                               " 'Apple', 1, 'each') RETURNING ID"),
                 QStringList("101201"));
        QCOMPARE(rows(address, "INSERT INTO Foods (Food, Units) VALUES ('Pear', 'each') RETURNING ID"), QStringList("8"));
        QCOMPARE(rows(address, "INSERT INTO Units (Units) VALUES ('mug') RETURNING ID"), QStringList("21"));
        Connection diary(QStringLiteral("tst_newdb-copy"));
        QVERIFY(diary.open(address).ok());
    }

    // A value the server cannot store, or rows it refuses, copy nothing and say which row.
    void diaryFileIsRefused_data()
    {
        QTest::addColumn<QStringList>("changes"); // to the file
        QTest::addColumn<QString>("said");
        QTest::newRow("not a date") << QStringList{"UPDATE Meals SET \"When\" = '2002-13-45 08:00:00' WHERE ID = 20"}
                                    << "The Meals row with ID 20 holds \"2002-13-45 08:00:00\" in When, which is not a date and time.";
        // After two batches of meals went to the server.
        QTest::newRow("late in the meals") << QStringList{"UPDATE Meals SET \"When\" = 'yesterday' WHERE ID = 101150"}
                                           << "The Meals row with ID 101150 holds \"yesterday\" in When, which is not a date and time.";
        QTest::newRow("text amount") << QStringList{"UPDATE Meals SET Amount = 'two' WHERE ID = 70"}
                                     << "The Meals row with ID 70 holds \"two\" in Amount, which is not a number.";
        QTest::newRow("text budget") << QStringList{"UPDATE Clients SET CalorieBudget = 'lots' WHERE Who = 'Bob'"}
                                     << "The Clients row with Who Bob holds \"lots\" in CalorieBudget, which is not a number.";
        QTest::newRow("text flag") << QStringList{"UPDATE Foods SET EntreeFlag = 'yes' WHERE ID = 2"}
                                   << "The Foods row with ID 2 holds \"yes\" in EntreeFlag, which is not a number (0 for no).";
        // Another program's file without the unique index: the server refuses the second "CUP".
        QTest::newRow("units twice") << QStringList{"DROP INDEX UnitsByName", "INSERT INTO Units (ID, Units) VALUES (21, 'CUP')"}
                                     << "The Units rows with ID 1 to 21 could not be copied, so nothing was: The diary already holds an entry by that name";
        QTest::newRow("no such file") << QStringList{"-"} << "The diary none.mdb cannot be opened: ";
    }
    void diaryFileIsRefused()
    {
        if (!TestDatabase::onServer())
            QSKIP("a case of a diary on a server");
        QFETCH(QStringList, changes);
        QFETCH(QString, said);
        const QString address = TestDatabase::serverDiary();
        QCOMPARE(TestDatabase::emptyServerDiary(address), QString());
        QTemporaryDir dir;
        const bool missing = changes == QStringList{"-"};
        if (!missing)
            QCOMPARE(makeFileToCopy(dir.filePath("diary.mdb"), changes), QString());
        const auto [code, out, err] = runTool({"--server", address, "--from", missing ? "none.mdb" : "diary.mdb"}, dir.path());
        QCOMPARE(std::pair(code, out), std::pair(1, QString()));
        QVERIFY2(err.startsWith("The diary could not be copied to tst_newdb on 127.0.0.1: " + said), qPrintable(err));
        QCOMPARE(err.count(u'\n'), 1);
        QCOMPARE(serverTables(address), "0");
    }

    // A wrong address or password: the reason in plain words, and the database as it was.
    void serverNotReached_data()
    {
        QTest::addColumn<QString>("address"); // PORT: the test server's
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said");
        const QString user = "postgresql://tst_newdb_counsellor@127.0.0.1:PORT/tst_newdb?sslmode=disable";
        QTest::newRow("wrong port") << "postgresql://postgres@127.0.0.1:1/tst_newdb?sslmode=disable" << "" << 1
                                    << "made in tst_newdb on 127.0.0.1: No database server answers at that host and port.";
        QTest::newRow("wrong host") << "postgresql://postgres@127.0.0.2:PORT/tst_newdb?sslmode=disable" << "" << 1
                                    << "made in tst_newdb on 127.0.0.2: No database server answers at that host and port.";
        QTest::newRow("no such database") << "postgresql://postgres@127.0.0.1:PORT/tst_newdb_none?sslmode=disable" << "" << 1
                                          << "The server holds no database by that name.";
        QTest::newRow("wrong password") << user << "wrong" << 1 << "The server did not accept the user name or the password.";
        QTest::newRow("no password") << user << "" << 1 << "The server asks for a password, and none was given.";
        QTest::newRow("may not make tables") << user << "right" << 1 << "The server does not allow you to do this";
        QTest::newRow("password in the address") << "postgresql://postgres:right@127.0.0.1:PORT/tst_newdb" << "" << 2
                                                 << "it holds a password.";
        QTest::newRow("a file name") << "clinic.mdb" << "" << 2 << "--server takes an address postgresql://";
        QTest::newRow("a file as well") << "postgresql://postgres@127.0.0.1:PORT/tst_newdb?sslmode=disable|clinic.mdb" << "" << 2
                                        << "no database file goes with it";
    }
    void serverNotReached()
    {
        if (!TestDatabase::onServer())
            QSKIP("a case of a diary on a server");
        QFETCH(QString, address);
        QFETCH(QString, password);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        const QString diary = TestDatabase::serverDiary();
        QCOMPARE(TestDatabase::emptyServerDiary(diary), QString());
        // Everyone may use the schema, as in a database as the server first makes it.
        QCOMPARE(TestDatabase::execute(diary, {"GRANT USAGE ON SCHEMA public TO PUBLIC"}), QString());
        QCOMPARE(TestDatabase::executeAsSuperuser({"DROP ROLE IF EXISTS tst_newdb_counsellor",
                                                   "CREATE ROLE tst_newdb_counsellor LOGIN PASSWORD 'right'"}),
                 QString());
        QStringList arguments = address.replace("PORT", QString::number(ServerAddress::fromUri(diary)->port)).split(u'|');
        arguments.prepend("--server");
        QTemporaryDir dir;
        const auto [code, out, err] = runTool(arguments, dir.path(), password);
        QCOMPARE(std::pair(code, out), std::pair(exitCode, QString()));
        QVERIFY2(err.contains(said), qPrintable(err));
        QCOMPARE(serverTables(diary), "0");
        QCOMPARE(TestDatabase::snapshot(dir.path()), (QMap<QString, QByteArray>()));
    }

    // The README's SQL for a clinic's role, run as it stands: a member reads and writes the four
    // tables, and can do nothing else; a role that is no member cannot even connect.
    void clinicRoleOfTheReadme()
    {
        if (!TestDatabase::onServer())
            QSKIP("a case of a diary on a server");
        QFile readme(QStringLiteral(MEALWRIGHT_README));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(readme.readAll());
        const qsizetype begin = text.indexOf("```sql\n");
        QVERIFY(begin > 0);
        const QString block = text.mid(begin + 7, text.indexOf("\n```", begin) - begin - 7);
        QStringList statements;
        for (const QString &statement : block.split(u';'))
            if (!statement.trimmed().isEmpty())
                statements << statement.trimmed();
        QCOMPARE(statements.size(), 9);
        QCOMPARE(TestDatabase::executeAsSuperuser({"DROP DATABASE IF EXISTS clinic WITH (FORCE)",
                                                   "DROP ROLE IF EXISTS maeve, liam, mealwright_clinic, tst_newdb_outsider",
                                                   "CREATE DATABASE clinic",
                                                   "CREATE ROLE tst_newdb_outsider LOGIN PASSWORD 'outside'"}),
                 QString());
        const QString clinic = TestDatabase::serverAddress("postgres", "clinic");
        QCOMPARE(TestDatabase::createMealFixture(clinic), QString());
        QCOMPARE(TestDatabase::execute(clinic, statements), QString());

        Connection maeve(QStringLiteral("tst_newdb-maeve"));
        const OpenResult opened = maeve.open(TestDatabase::serverAddress("maeve", "clinic"), Access::ReadWrite, "change-me-maeve");
        QVERIFY2(opened.ok(), qPrintable(opened.reason()));
        for (const char *allowed : {"INSERT INTO Meals (Who, \"When\", Food, Amount, Units) VALUES ('Bob', '2002-08-21 12:00:00',"
                                    " 'Apple', 1, 'each')",
                                    "UPDATE Meals SET Amount = 2 WHERE ID = 40001", "DELETE FROM Meals WHERE ID = 60",
                                    "INSERT INTO Clients (Who, CalorieBudget) VALUES ('Zoe', 1800)",
                                    "UPDATE Foods SET CaloriesPerUnit = 96 WHERE ID = 1", "INSERT INTO Units (Units) VALUES ('bowl')",
                                    "DELETE FROM Units WHERE Units = 'bowl'"}) {
            Connection::Statement run = maeve.statement(allowed);
            QVERIFY2(run.exec(), qPrintable(run.status().reason() + ": " + allowed));
        }
        QCOMPARE(rows(clinic, "SELECT string_agg(ID || ' ' || Amount, ',' ORDER BY ID) FROM Meals WHERE Who = 'Bob'"),
                 QStringList("40001 2"));
        for (const char *refused : {"CREATE TABLE Notes (Line text)", "DROP TABLE Meals", "ALTER TABLE Meals ADD COLUMN Note text",
                                    "TRUNCATE Units", "CREATE TEMPORARY TABLE Scratch (Line text)",
                                    "SELECT setval('meals_id_seq', 1)", "CREATE ROLE ann LOGIN"}) {
            Connection::Statement run = maeve.statement(refused);
            QVERIFY2(!run.exec() && run.status().reason().contains("does not allow you"),
                     qPrintable(run.status().reason() + ": " + refused));
        }
        QCOMPARE(serverTables(clinic), "4");
        QCOMPARE(rows(clinic, "SELECT count(*) FROM Units"), QStringList("14"));

        Connection outsider(QStringLiteral("tst_newdb-outsider"));
        QCOMPARE(outsider.open(TestDatabase::serverAddress("tst_newdb_outsider", "clinic"), Access::ReadOnly, "outside").failure,
                 OpenFailure::NotAllowed);
    }
};

QTEST_GUILESS_MAIN(TestNewDb)
#include "tst_newdb.moc"
