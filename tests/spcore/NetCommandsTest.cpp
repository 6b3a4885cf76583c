#include "SpcoreProcess.h"
#include "Terminal.h"

#include <LocalNginx.h>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <RunTest.h>
#include <ScriptedServer.h>
#include <SendSignal.h>
#include <TestFiles.h>
#include <csignal>
#include <memory>
#include <sys/types.h>

/// The commands that transfer files, run as a user runs them.
class NetCommandsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void getsAFile();
    void getsIntoAFolderUnderASafeName();
    void printsASize();
    void putsAFile();
    void followsARedirect();
    void usesTheProxyOfTheEnvironment();
    void takesAnAddressWithoutAScheme();
    void logsInWithoutShowingIt();
    void postsStandardInput();
    void postsAnyBytes();
    void postsWithHeaders();
    void typesABodyWithOtherHeaders();
    void printsWhatARefusingServerSays();
    void keepsATerminalFromWhatAServerSends();
    void answersAsJson_data();
    void answersAsJson();
    void uploadsStandardInput();
    void failsWithOneLine_data();
    void failsWithOneLine();
    void keepsTheOldFileWhenItFails();
    void showsNoSecret_data();
    void showsNoSecret();
    void cleansUpWhenInterrupted_data();
    void cleansUpWhenInterrupted();
    void drawsProgressOnATerminal();

private:
    [[nodiscard]] QString path(QString const& name) const { return m_folder.filePath(name); }

    QTemporaryDir m_folder;
    std::unique_ptr<LocalNginx> m_nginx;
};

void NetCommandsTest::initTestCase()
{
    m_nginx = std::make_unique<LocalNginx>();
    QVERIFY2(m_nginx->isRunning(), qPrintable(m_nginx->problem()));
    QVERIFY(m_nginx->addFile(QStringLiteral("small"), "content"));
    QVERIFY(m_nginx->addFile(QStringLiteral("large"), QByteArray(32 * 1024 * 1024, 'x')));
}

void NetCommandsTest::getsAFile()
{
    QString const file = path(QStringLiteral("città"));
    SpcoreResult const result = runSpcore(
        {QStringLiteral("net"), QStringLiteral("get"), m_nginx->url(QStringLiteral("/small")), file});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, QByteArray());
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(TestFiles::read(file), QByteArray("content"));
}

void NetCommandsTest::getsIntoAFolderUnderASafeName()
{
    QTemporaryDir const folder;
    QString const file = folder.filePath(QStringLiteral("file_.._x"));
    QByteArray request;
    SpcoreResult result;
    QStringList arguments;
    {
        ScriptedServer const server([&](ScriptedServer::Connection& connection) {
            request = connection.readRequest();
            connection.send("HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nthanks");
        });
        arguments = {QStringLiteral("net"), QStringLiteral("get"), server.url() + QStringLiteral("%5C..:x"),
                     folder.path()};
        result = runSpcore(arguments);
    }
    QCOMPARE(result.exitCode, 0);
    QVERIFY(request.startsWith("GET /file%5C..:x HTTP/1.1\r\n"));
    QCOMPARE(TestFiles::read(file), QByteArray("thanks"));
    // A second one of that name is not fetched.
    result = runSpcore(arguments);
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains("there is a file of this name"), result.err.constData());
    QCOMPARE(TestFiles::names(folder.path()), QSet<QString>{QStringLiteral("file_.._x")});
    QCOMPARE(TestFiles::read(file), QByteArray("thanks"));
}

void NetCommandsTest::printsASize()
{
    SpcoreResult const result =
        runSpcore({QStringLiteral("net"), QStringLiteral("size"), m_nginx->url(QStringLiteral("/large"))});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, QByteArray("33554432\n"));
    QCOMPARE(result.err, QByteArray());
}

void NetCommandsTest::putsAFile()
{
    QString const file = path(QStringLiteral("up"));
    QVERIFY(TestFiles::write(file, "to the server"));
    SpcoreResult const result = runSpcore({QStringLiteral("net"), QStringLiteral("put"), file,
                                           m_nginx->url(QStringLiteral("/upload/from-spcore"))});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, QByteArray());
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(TestFiles::read(m_nginx->folder() + QStringLiteral("/upload/from-spcore")),
             QByteArray("to the server"));
}

void NetCommandsTest::followsARedirect()
{
    ScriptedServer const server([&](ScriptedServer::Connection& connection) {
        connection.readRequest();
        connection.send("HTTP/1.1 302 Found\r\nLocation: " + m_nginx->url(QStringLiteral("/small")).toUtf8() +
                        "\r\nContent-Length: 0\r\n\r\n");
    });
    QString const file = path(QStringLiteral("redirected"));
    QCOMPARE(runSpcore({QStringLiteral("net"), QStringLiteral("get"), server.url(), file}).exitCode, 0);
    QCOMPARE(TestFiles::read(file), QByteArray("content"));
}

void NetCommandsTest::usesTheProxyOfTheEnvironment()
{
    QByteArray request;
    SpcoreResult result;
    {
        ScriptedServer const proxy([&](ScriptedServer::Connection& connection) {
            request = connection.readRequest();
            connection.send("HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nthanks");
        });
        SpcoreProcess spcore;
        spcore.environment.insert(QStringLiteral("http_proxy"), proxy.url(QStringLiteral("/")));
        result = spcore.run({QStringLiteral("net"), QStringLiteral("get"),
                             QStringLiteral("http://phone.example/book"), path(QStringLiteral("by proxy"))});
    }
    QVERIFY2(result.exitCode == 0, result.err.constData());
    QVERIFY2(request.startsWith("GET http://phone.example/book HTTP/1.1\r\n"), request.constData());
}

void NetCommandsTest::takesAnAddressWithoutAScheme()
{
    QString const typed = m_nginx->url(QStringLiteral("/small")).mid(int(qstrlen("http://")));
    SpcoreResult const result = runSpcore({QStringLiteral("net"), QStringLiteral("size"), typed});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, QByteArray("7\n"));
}

void NetCommandsTest::logsInWithoutShowingIt()
{
    QString address = m_nginx->url(QStringLiteral("/private/small"));
    address.replace(QStringLiteral("http://"), QStringLiteral("http://ann:s%40cret@"));
    QTemporaryDir const folder;
    SpcoreResult const result =
        runSpcore({QStringLiteral("net"), QStringLiteral("get"), address, folder.path()});
    QVERIFY2(result.exitCode == 0, result.err.constData());
    QCOMPARE(TestFiles::names(folder.path()), QSet<QString>{QStringLiteral("small")});
}

void NetCommandsTest::postsStandardInput()
{
    QByteArray request;
    SpcoreResult result;
    {
        ScriptedServer const server([&](ScriptedServer::Connection& connection) {
            request = connection.readRequest();
            connection.send("HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nthanks");
        });
        result = runSpcore({QStringLiteral("net"), QStringLiteral("post"), server.url()}, "{\"a\":\"è\"}");
    }
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, QByteArray("thanks"));
    QCOMPARE(result.err, QByteArray());
    QVERIFY(request.startsWith("POST /file HTTP/1.1\r\n"));
    QCOMPARE(ScriptedServer::field(request, "Content-Type"), QByteArray("application/json"));
    QVERIFY(request.endsWith("\r\n\r\n{\"a\":\"è\"}"));
}

void NetCommandsTest::postsAnyBytes()
{
    QByteArray const body("a\0caf\xe9\r\n", 8);
    QByteArray request;
    SpcoreResult result;
    {
        ScriptedServer const server([&](ScriptedServer::Connection& connection) {
            request = connection.readRequest();
            connection.send("HTTP/1.1 200 OK\r\nContent-Length: 8\r\n\r\n" + body);
        });
        result = runSpcore({QStringLiteral("net"), QStringLiteral("post"), server.url()}, body);
    }
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, body);
    QVERIFY(request.endsWith("\r\n\r\n" + body));
}

void NetCommandsTest::postsWithHeaders()
{
    QByteArray request;
    SpcoreResult result;
    {
        ScriptedServer const server([&](ScriptedServer::Connection& connection) {
            request = connection.readRequest();
            connection.send("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
        });
        result = runSpcore({QStringLiteral("net"), QStringLiteral("post"), QStringLiteral("--header"),
                            QStringLiteral("Content-Type: text/plain"), QStringLiteral("--header"),
                            QStringLiteral("X-A: b"), server.url()},
                           "hello");
    }
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(ScriptedServer::field(request, "Content-Type"), QByteArray("text/plain"));
    QCOMPARE(ScriptedServer::field(request, "X-A"), QByteArray("b"));
    QVERIFY(!request.contains("application/json"));
}

void NetCommandsTest::typesABodyWithOtherHeaders()
{
    QByteArray request;
    {
        ScriptedServer const server([&](ScriptedServer::Connection& connection) {
            request = connection.readRequest();
            connection.send("HTTP/1.1 204 No Content\r\n\r\n");
        });
        SpcoreResult const result =
            runSpcore({QStringLiteral("net"), QStringLiteral("post"), QStringLiteral("--header"),
                       QStringLiteral("Authorization: Bearer s3cret"), server.url()},
                      "{}");
        QVERIFY2(result.exitCode == 0, result.err.constData());
    }
    QCOMPARE(ScriptedServer::field(request, "Content-Type"), QByteArray("application/json"));
    QCOMPARE(ScriptedServer::field(request, "Authorization"), QByteArray("Bearer s3cret"));
}

void NetCommandsTest::printsWhatARefusingServerSays()
{
    SpcoreResult const result = runSpcore(
        {QStringLiteral("net"), QStringLiteral("post"), m_nginx->url(QStringLiteral("/status/500"))}, "{}");
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.out, QByteArray("status 500"));
    QVERIFY2(result.err.contains("answered 500 Internal Server Error") && result.err.count('\n') == 1,
             result.err.constData());
}

void NetCommandsTest::keepsATerminalFromWhatAServerSends()
{
    ScriptedServer const server(
        ScriptedServer::answer("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\na\x1b[2Jb\nc\x07"
                               "d"));
    Terminal const terminal;
    QVERIFY(terminal.isOpen());
    QProcess process;
    process.setStandardOutputFile(terminal.name());
    process.start(QStringLiteral(SPCORE_PROGRAM),
                  {QStringLiteral("net"), QStringLiteral("post"), server.url()});
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(terminal.read(), QByteArray("a [2Jb\r\nc d"));
}

void NetCommandsTest::answersAsJson_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("object");
    QByteArray const thanks =
        "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 6\r\n\r\nthanks";
    QString const file = path(QStringLiteral("as json"));
    QTest::newRow("get") << QStringList{QStringLiteral("get"), QStringLiteral("URL"), file} << thanks
                         << R"({"url":"URL","status":200,"file":")" + file.toUtf8() + R"(","bytes":6})";
    QTest::newRow("size") << QStringList{QStringLiteral("size"), QStringLiteral("URL")} << thanks
                          << QByteArray(R"({"url":"URL","status":200,"bytes":6})");
    QTest::newRow("a size that is not given")
        << QStringList{QStringLiteral("size"), QStringLiteral("URL")} << QByteArray("HTTP/1.1 200 OK\r\n\r\n")
        << QByteArray(R"({"url":"URL","status":200,"bytes":null})");
    QTest::newRow("put") << QStringList{QStringLiteral("put"), QStringLiteral("-"), QStringLiteral("URL")}
                         << QByteArray("HTTP/1.1 201 Created\r\nContent-Length: 0\r\n\r\n")
                         << QByteArray(R"({"url":"URL","status":201,"file":"-","bytes":4})");
    QTest::newRow("post") << QStringList{QStringLiteral("post"), QStringLiteral("URL")} << thanks
                          << QByteArray(
                                 R"({"url":"URL","status":200,"contentType":"text/plain","body":"thanks"})");
    QTest::newRow("post of bytes") << QStringList{QStringLiteral("post"), QStringLiteral("URL")}
                                   << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\n\xff")
                                   << QByteArray(
                                          R"({"url":"URL","status":200,"contentType":"","base64":"/w=="})");
}

void NetCommandsTest::answersAsJson()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, object);
    ScriptedServer const server([&answer](ScriptedServer::Connection& connection) {
        connection.readRequest();
        connection.send(answer);
    });
    arguments.replaceInStrings(QStringLiteral("URL"), server.url());
    SpcoreResult const told =
        runSpcore(QStringList{QStringLiteral("net"), arguments.constFirst(), QStringLiteral("--json")} +
                      arguments.mid(1),
                  "body");
    QCOMPARE(told.exitCode, 0);
    QCOMPARE(QJsonDocument::fromJson(told.out),
             QJsonDocument::fromJson(object.replace("URL", server.url().toUtf8())));
}

void NetCommandsTest::uploadsStandardInput()
{
    SpcoreResult const result = runSpcore({QStringLiteral("net"), QStringLiteral("put"), QStringLiteral("-"),
                                           m_nginx->url(QStringLiteral("/upload/typed"))},
                                          "typed");
    QVERIFY2(result.exitCode == 0, result.err.constData());
    QCOMPARE(TestFiles::read(m_nginx->folder() + QStringLiteral("/upload/typed")), QByteArray("typed"));
}

void NetCommandsTest::failsWithOneLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QString const nobody = QStringLiteral("http://127.0.0.1:1/");
    QString const file = path(QStringLiteral("failed"));
    QString const missing = path(QStringLiteral("no/such/file"));
    QString const forbidden = m_nginx->url(QStringLiteral("/status/403"));
    QString const unknown = m_nginx->url(QStringLiteral("/status/404"));
    QString const readable = m_nginx->folder() + QStringLiteral("/small");
    QTest::newRow("get from nobody") << QStringList{QStringLiteral("get"), nobody, file} << 1
                                     << QStringLiteral("cannot download http://127.0.0.1:1/: "
                                                       "127.0.0.1:1 refused the connection");
    QTest::newRow("get of what is not there")
        << QStringList{QStringLiteral("get"), unknown, file} << 1 << QStringLiteral("answered 404 Not Found");
    QTest::newRow("get of what is not there into a folder")
        << QStringList{QStringLiteral("get"), unknown, m_folder.path()} << 1
        << QStringLiteral("answered 404 Not Found");
    QTest::newRow("get under a certificate that nobody trusts")
        << QStringList{QStringLiteral("get"), m_nginx->secureUrl(QStringLiteral("/small")), file} << 1
        << QStringLiteral("No secure connection to 127.0.0.1");
    QTest::newRow("get from another kind of server")
        << QStringList{QStringLiteral("get"), QStringLiteral("ftp://127.0.0.1/a"), file} << 1
        << QStringLiteral("\"ftp\" are not allowed");
    QTest::newRow("get of a local file")
        << QStringList{QStringLiteral("get"), QStringLiteral("file:///etc/hostname"), file} << 1
        << QStringLiteral("\"file\" are not allowed");
    QTest::newRow("get to nowhere") << QStringList{QStringLiteral("get"), nobody, QString()} << 2
                                    << QStringLiteral("has no name");
    QTest::newRow("get into a missing folder")
        << QStringList{QStringLiteral("get"), m_nginx->url(QStringLiteral("/small")), missing} << 1
        << QStringLiteral("no/such/file: the folder");
    QTest::newRow("get to a device") << QStringList{QStringLiteral("get"),
                                                    m_nginx->url(QStringLiteral("/small")),
                                                    QStringLiteral("/dev/full")}
                                     << 1 << QStringLiteral("this is a folder or a device");
    QTest::newRow("get without a file")
        << QStringList{QStringLiteral("get"), nobody} << 2 << QStringLiteral("FILE is missing");
    QTest::newRow("size of nobody's")
        << QStringList{QStringLiteral("size"), nobody} << 1 << QStringLiteral("cannot ask for the size");
    QTest::newRow("size of what is not there")
        << QStringList{QStringLiteral("size"), unknown} << 1 << QStringLiteral("answered 404");
    QTest::newRow("size of nothing") << QStringList{QStringLiteral("size")} << 2
                                     << QStringLiteral("URL is missing");
    QTest::newRow("put of a missing file") << QStringList{QStringLiteral("put"), missing, nobody} << 1
                                           << QStringLiteral("no/such/file: no such file or directory");
    QTest::newRow("put of a folder") << QStringList{QStringLiteral("put"), m_folder.path(), nobody} << 1
                                     << QStringLiteral(": it is a folder");
    QTest::newRow("put to nobody") << QStringList{QStringLiteral("put"), readable, nobody} << 1
                                   << QStringLiteral("cannot upload");
    QTest::newRow("put where it is forbidden") << QStringList{QStringLiteral("put"), readable, forbidden} << 1
                                               << QStringLiteral("answered 403 Forbidden");
    QTest::newRow("post to nobody") << QStringList{QStringLiteral("post"), nobody} << 1
                                    << QStringLiteral("cannot post to http://127.0.0.1:1/: "
                                                      "127.0.0.1:1 refused the connection");
    QTest::newRow("post with a header that is none")
        << QStringList{QStringLiteral("post"), QStringLiteral("--header"), QStringLiteral("s3cret"), nobody}
        << 2 << QStringLiteral("a header line is not");
    QTest::newRow("message with a line break and a place marker")
        << QStringList{QStringLiteral("size"), QStringLiteral("http://127.0.0.1:1/%1\nb")} << 1
        << QStringLiteral("127.0.0.1:1 is not complete or not valid");
}

void NetCommandsTest::failsWithOneLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    SpcoreResult const result = runSpcore(QStringList(QStringLiteral("net")) + arguments);
    QVERIFY2(result.failedWithOneLine(exitCode), result.err.constData());
    QVERIFY2(QString::fromUtf8(result.err).contains(message), result.err.constData());
    QVERIFY(!QFile::exists(path(QStringLiteral("failed"))));
}

void NetCommandsTest::keepsTheOldFileWhenItFails()
{
    QTemporaryDir const folder;
    QString const file = folder.filePath(QStringLiteral("report"));
    QVERIFY(TestFiles::write(file, "old"));
    QStringList const get{QStringLiteral("net"), QStringLiteral("get")};
    QCOMPARE(runSpcore(get + QStringList{m_nginx->url(QStringLiteral("/status/404")), file}).exitCode, 1);
    QCOMPARE(TestFiles::read(file), QByteArray("old"));
    QCOMPARE(TestFiles::names(folder.path()), QSet<QString>{QStringLiteral("report")});
    QCOMPARE(runSpcore(get + QStringList{m_nginx->url(QStringLiteral("/small")), file}).exitCode, 0);
    QCOMPARE(TestFiles::read(file), QByteArray("content"));
}

void NetCommandsTest::showsNoSecret_data()
{
    QTest::addColumn<QStringList>("arguments");
    QString const refused = QStringLiteral("http://m4ry:s3cret@127.0.0.1:1/?key=s3cret#s3cret");
    QString const notAnAddress = QStringLiteral("http://m4ry:s3cret@127.0.0.1:port/");
    QString const readable = m_nginx->folder() + QStringLiteral("/small");
    QString const nobody = QStringLiteral("http://127.0.0.1:1/");
    auto const post = [](QString const& header, QString const& url) {
        return QStringList{QStringLiteral("post"), QStringLiteral("--header"), header, url};
    };
    QTest::newRow("get") << QStringList{QStringLiteral("get"), refused, path(QStringLiteral("failed"))};
    QTest::newRow("get into a folder") << QStringList{QStringLiteral("get"), refused, m_folder.path()};
    QTest::newRow("size") << QStringList{QStringLiteral("size"), refused};
    QTest::newRow("put") << QStringList{QStringLiteral("put"), readable, refused};
    QTest::newRow("post") << QStringList{QStringLiteral("post"), refused};
    QTest::newRow("one address too many") << QStringList{QStringLiteral("size"), nobody, refused};
    QTest::newRow("not an address") << QStringList{QStringLiteral("size"), notAnAddress};
    QTest::newRow("header") << post(QStringLiteral("Authorization: Bearer s3cret"), nobody);
    QTest::newRow("header that cannot be sent")
        << post(QStringLiteral("Authorization: Bearer\n s3cret"), nobody);
    QTest::newRow("header without a name") << post(QStringLiteral("s3cret"), nobody);
}

void NetCommandsTest::showsNoSecret()
{
    QFETCH(QStringList, arguments);
    SpcoreResult const result = runSpcore(QStringList(QStringLiteral("net")) + arguments);
    QVERIFY2(result.exitCode == 1 || result.exitCode == 2, result.err.constData());
    QVERIFY2(!result.err.contains("m4ry") && !result.err.contains("s3cret"), result.err.constData());
    QVERIFY2(result.failedWithOneLine(result.exitCode), result.err.constData());
}

void NetCommandsTest::cleansUpWhenInterrupted_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("Ctrl-C") << SIGINT << 130;
    QTest::newRow("asked to end") << SIGTERM << 143;
}

void NetCommandsTest::cleansUpWhenInterrupted()
{
    QFETCH(int, signal);
    QFETCH(int, exitCode);
    QTemporaryDir const folder;
    QString const file = folder.filePath(QStringLiteral("interrupted"));
    QVERIFY(TestFiles::write(file, "old"));
    QProcess process;
    process.start(QStringLiteral(SPCORE_PROGRAM), {QStringLiteral("net"), QStringLiteral("get"),
                                                   m_nginx->url(QStringLiteral("/slow/large")), file});
    auto const hasBegun = [&folder] {
        QFileInfoList const parts = QDir(folder.path()).entryInfoList({QStringLiteral("*.part")});
        return !parts.isEmpty() && parts.constFirst().size() > 0;
    };
    QTRY_VERIFY_WITH_TIMEOUT(hasBegun(), 30'000);
    QVERIFY(sendSignal(process, signal));
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    QCOMPARE(process.readAllStandardError(), QByteArray("spcore: cancelled\n"));
    QCOMPARE(TestFiles::names(folder.path()), QSet<QString>{QStringLiteral("interrupted")});
    QCOMPARE(TestFiles::read(file), QByteArray("old"));
}

void NetCommandsTest::drawsProgressOnATerminal()
{
    Terminal const terminal;
    QVERIFY(terminal.isOpen());
    QProcess process;
    process.setStandardErrorFile(terminal.name());
    process.start(QStringLiteral(SPCORE_PROGRAM),
                  {QStringLiteral("net"), QStringLiteral("get"), m_nginx->url(QStringLiteral("/small")),
                   path(QStringLiteral("shown"))});
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
    QByteArray const drawn = terminal.read();
    QVERIFY2(drawn.contains("##] 100%  7 bytes of 7 bytes"), drawn.constData());
    QVERIFY(drawn.endsWith("\r\n"));
}

int main(int argc, char** argv)
{
    return runTest<NetCommandsTest>(argc, argv);
}

#include "NetCommandsTest.moc"
