#include "Clients.h"
#include "Connection.h"
#include "Meals.h"
#include "ServerAddress.h"
#include "TestDatabase.h"

#include <QTest>

// A diary on a PostgreSQL server: the addresses that name one, what the server refuses and
// why, and two users (or a lost connection) writing at once. The address cases run everywhere;
// the others need the test server and skip without it.
class TestServer : public DiaryTest
{
    Q_OBJECT

private Q_SLOTS:
    void addresses_data()
    {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("parts"); // "user|host|port|database|sslmode", or the refusal
        QTest::newRow("all parts") << "postgresql://ann@db.clinic.org:6432/diary?sslmode=require"
                                   << "ann|db.clinic.org|6432|diary|require";
        QTest::newRow("short scheme, no port, no user") << "postgres://db/diary" << "|db|0|diary|";
        QTest::newRow("percent-encoded") << "postgresql://o%27brien%40clinic@host/my%20diary"
                                         << "o'brien@clinic|host|0|my diary|";
        QTest::newRow("IPv6") << "postgresql://ann@[::1]:5433/diary" << "ann|::1|5433|diary|";
        QTest::newRow("password") << "postgresql://ann:secret@host/diary" << "it holds a password";
        QTest::newRow("password setting") << "postgresql://ann@host/diary?password=x" << "it holds a password";
        QTest::newRow("other setting") << "postgresql://ann@host/diary?host=evil" << "only sslmode";
        QTest::newRow("unknown sslmode") << "postgresql://ann@host/diary?sslmode=maybe" << "sslmode must be one of";
        QTest::newRow("no database") << "postgresql://ann@host/" << "names no database";
        QTest::newRow("no host") << "postgresql://ann@:5432/diary" << "names no host";
        QTest::newRow("port 0") << "postgresql://host:0/diary" << "from 1 to 65535";
        QTest::newRow("port too big") << "postgresql://host:65536/diary" << "from 1 to 65535";
        QTest::newRow("port not a number") << "postgresql://host:54x/diary" << "from 1 to 65535";
        QTest::newRow("two hosts") << "postgresql://a,b/diary" << "more than one host";
        QTest::newRow("broken escape") << "postgresql://host/di%2" << "database name is not readable";
    }

    // An address is read into its parts, and written back as the same address; what cannot be
    // honoured (a password above all) is refused with the reason.
    void addresses()
    {
        QFETCH(QString, uri);
        QFETCH(QString, parts);
        QVERIFY(ServerAddress::isAddress(uri));
        const Result<ServerAddress> address = ServerAddress::fromUri(uri);
        if (!parts.contains(u'|')) {
            QVERIFY2(!address && address.reason().contains(parts), qPrintable(address.reason()));
            QVERIFY(!address.reason().contains(QLatin1String("secret")) || !uri.contains(QLatin1String("secret")));
            return;
        }
        QVERIFY2(address.ok(), qPrintable(address.reason()));
        QCOMPARE(QStringList({address->user, address->host, QString::number(address->port), address->database, address->sslMode})
                     .join(u'|'),
                 parts);
        const Result<ServerAddress> again = ServerAddress::fromUri(address->uri());
        QVERIFY(again.ok() && *again == *address);
    }

    void initTestCase()
    {
        if (!TestDatabase::onServer())
            return;
        // Roles belong to the whole server: made once, whoever ran first.
        QStringList roles;
        for (const char *role : {"mw_counsellor", "mw_reader", "mw_stranger"})
            roles << QStringLiteral("DO $$BEGIN CREATE ROLE %1 LOGIN PASSWORD 'right'; "
                                    "EXCEPTION WHEN duplicate_object THEN NULL; END$$")
                         .arg(QLatin1String(role));
        QCOMPARE(TestDatabase::executeAsSuperuser(roles), QString());
        // The password comes from the test alone, never from the environment of the run.
        qunsetenv("PGPASSWORD");
        qputenv("PGPASSFILE", "/nonexistent/pgpass");
    }

    void openFailures_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("database"); // "*": the test program's diary
        QTest::addColumn<QString>("change");   // of the address: "port", "host", "ssl"
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("words");
        QTest::newRow("no server at the port") << "postgres" << "*" << "port" << "" << false << int(OpenFailure::Unreachable)
                                               << "No database server answers at that host and port";
        QTest::newRow("no such host") << "postgres" << "*" << "host" << "" << false << int(OpenFailure::Unreachable)
                                      << "No database server answers";
        QTest::newRow("no such database") << "postgres" << "nodiary" << "" << "" << false << int(OpenFailure::NoSuchDatabase)
                                          << "holds no database by that name";
        QTest::newRow("wrong password") << "mw_counsellor" << "*" << "" << "wrong" << false << int(OpenFailure::WrongPassword)
                                        << "did not accept the user name or the password";
        QTest::newRow("unknown user") << "mw_nobody" << "*" << "" << "right" << false << int(OpenFailure::WrongPassword)
                                      << "did not accept the user name or the password";
        QTest::newRow("no password") << "mw_counsellor" << "*" << "" << "" << false << int(OpenFailure::PasswordNeeded)
                                     << "asks for a password, and none was given";
        QTest::newRow("no rights") << "mw_stranger" << "*" << "" << "right" << false << int(OpenFailure::NotAllowed)
                                   << "does not let this user into the diary";
        QTest::newRow("read only, to write") << "mw_reader" << "*" << "" << "right" << false << int(OpenFailure::ReadOnlyUser)
                                             << "read the diary but not change it";
        QTest::newRow("read only, to read") << "mw_reader" << "*" << "" << "right" << true << int(OpenFailure::None) << "";
        QTest::newRow("member") << "mw_counsellor" << "*" << "" << "right" << false << int(OpenFailure::None) << "";
        QTest::newRow("encryption required") << "postgres" << "*" << "ssl" << "" << false << int(OpenFailure::NoEncryption)
                                             << "does not offer an encrypted connection";
        QTest::newRow("empty database") << "postgres" << "postgres" << "" << "" << false << int(OpenFailure::NotADiary)
                                        << "not a Mealwright diary: it lacks the tables Meals, Foods, Units and Clients";
    }

    // Each way a server diary fails to open has its own plain reason, and leaves nothing open.
    void openFailures()
    {
        if (!TestDatabase::onServer())
            QSKIP("Needs the test server.");
        QFETCH(QString, user);
        QFETCH(QString, database);
        QFETCH(QString, change);
        QFETCH(QString, password);
        QFETCH(bool, readOnly);
        QFETCH(int, failure);
        QFETCH(QString, words);
        const QString diary = ServerAddress::fromUri(m_path)->database;
        DiaryTest::change({QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON Meals, Foods, Units, Clients TO mw_counsellor"),
                           QStringLiteral("GRANT SELECT ON Meals, Foods, Units, Clients TO mw_reader")});
        ServerAddress address = *ServerAddress::fromUri(
            TestDatabase::serverAddress(user, database == u"*" ? diary : database, change == u"ssl" ? "require" : "disable"));
        if (change == u"port")
            address.port = 1;
        if (change == u"host")
            address.host = QStringLiteral("no-such-host.invalid");
        Connection connection(QStringLiteral("openFailures"));
        const OpenResult result = connection.open(address.uri(), readOnly ? Access::ReadOnly : Access::ReadWrite, password);
        QVERIFY2(result.reason().contains(words), qPrintable(result.reason()));
        QCOMPARE(int(result.failure), failure);
        QCOMPARE(connection.isOpen(), result.ok());
        QCOMPARE(connection.path(), result.ok() ? address.uri() : QString());
        // A member of the clinic's role reads and writes the diary.
        if (result.ok() && !readOnly)
            QVERIFY(Clients(connection).add({QStringLiteral("Zoe"), 1800.0}));
    }

    // Two users read the same meal; the first one's save wins, and the second is told, whether
    // the change came before its save began or while it was saving; nothing is written over.
    void secondSaveIsTold_data()
    {
        QTest::addColumn<bool>("during");
        QTest::newRow("changed before the save") << false;
        QTest::newRow("changed while saving") << true;
    }

    void secondSaveIsTold()
    {
        if (!TestDatabase::onServer())
            QSKIP("Needs the test server.");
        QFETCH(bool, during);
        Connection first(QStringLiteral("first")), second(QStringLiteral("second"));
        QVERIFY(first.open(m_path).ok() && second.open(m_path).ok());
        const Meal asRead = **Meals(first).byId(20);
        Meal theirs = asRead, mine = asRead;
        theirs.amount = 3;
        mine.amount = 5;
        std::optional<Connection::Transaction> saving;
        if (during) {
            // The first user's save has begun, and read the meal, when the other's lands.
            saving.emplace(first);
            QCOMPARE(Meals(first).byId(20)->value().amount, asRead.amount);
        }
        QVERIFY(Meals(second).update(theirs, asRead));
        const Status saved = Meals(first).update(mine, asRead);
        QVERIFY2(saved.isChanged(), qPrintable(saved.reason()));
        if (saving)
            QVERIFY(!saving->commit());
        saving.reset();
        QCOMPARE(Meals(second).byId(20)->value().amount, 3.0);
        // Read again, the meal saves.
        QVERIFY(Meals(first).update(mine, theirs));
        QCOMPARE(Meals(second).byId(20)->value().amount, 5.0);
    }

    // The server goes away under a save: the save says so and leaves nothing of itself; what
    // was saved before stays, and the next write connects again.
    void lostConnection()
    {
        if (!TestDatabase::onServer())
            QSKIP("Needs the test server.");
        Connection connection(QStringLiteral("lost"));
        QVERIFY(connection.open(m_path).ok());
        const Meal meal{0, QStringLiteral("Bob"), wallClock(QDate(2002, 8, 14), QTime(9, 0)), QStringLiteral("Apple"), 1,
                        QStringLiteral("each"), {}};
        const Result<qint64> before = Meals(connection).insert(meal);
        QVERIFY(before.ok());
        const auto cutOff = [&] {
            QCOMPARE(TestDatabase::executeAsSuperuser({QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
                                                                      " WHERE application_name = 'Mealwright' AND datname = '%1'"
                                                                      " AND pid <> pg_backend_pid()")
                                                           .arg(ServerAddress::fromUri(m_path)->database)}),
                     QString());
        };
        {
            // Half-way through: the meal is written, the connection goes before the commit.
            Connection::Transaction transaction(connection);
            QVERIFY(Meals(connection).insert(meal).ok());
            cutOff();
            const Status committed = transaction.commit();
            QVERIFY2(committed.reason().contains(QLatin1String("connection to the server was lost")),
                     qPrintable(committed.reason()));
        }
        QVERIFY(connection.isOpen());
        const auto bobsMeals = [&] { return *Clients(connection).mealCount(QStringLiteral("Bob")); };
        QCOMPARE(bobsMeals(), 2); // Bob's own and the one saved before
        QVERIFY(Meals(connection).byId(*before)->has_value());
        // Between saves: the next read, and the next write, connect again by themselves.
        cutOff();
        QCOMPARE(bobsMeals(), 2);
        cutOff();
        const Result<qint64> after = Meals(connection).insert(meal);
        QVERIFY2(after.ok(), qPrintable(after.reason()));
        QVERIFY(*after > *before);
        QCOMPARE(bobsMeals(), 3);
    }
};

QTEST_MAIN(TestServer)
#include "tst_server.moc"
