#include "SpcoreProcess.h"
#include "Terminal.h"

#include <AssetsBundle.h>
#include <ChildProcess.h>
#include <Faults.h>
#include <LocalNginx.h>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <Redaction.h>
#include <RunTest.h>
#include <TestFiles.h>
#include <Valgrind.h>
#include <memory>
#include <pwd.h>
#include <unistd.h>

namespace {

/// What the command found under one name, as "light: text -> advice".
QMap<QString, QString> findingsOf(SpcoreResult const& result)
{
    QMap<QString, QString> findings;
    QJsonObject const document = QJsonDocument::fromJson(result.out).object();
    for (QJsonValue const& finding : document[QStringLiteral("findings")].toArray()) {
        findings[finding[QStringLiteral("name")].toString()] =
            finding[QStringLiteral("light")].toString() + QStringLiteral(": ") +
            finding[QStringLiteral("text")].toString() + QStringLiteral(" -> ") +
            finding[QStringLiteral("advice")].toString();
    }
    return findings;
}

/// Whether \a text is \a pattern, in which a star stands for any text.
bool matches(QString const& text, QString const& pattern)
{
    QString const expression =
        QRegularExpression::escape(pattern).replace(QStringLiteral("\\*"), QStringLiteral(".*"));
    return QRegularExpression(QRegularExpression::anchoredPattern(expression)).match(text).hasMatch();
}

QString homeFolder(char const* name)
{
    return QDir::home().filePath(QString::fromLatin1(name));
}

} // namespace

class DoctorCommandsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void showsEverythingInColours();
    void findsWhatIsWrong_data();
    void findsWhatIsWrong();
    void looksAtTheAssets_data();
    void looksAtTheAssets();
    void looksAtFolders();
    void knowsTheDiskOfAPlainRoot();
    void findsOtherCopies();
    void asksServersOnlyWhereItMay();
    void asksThePersonFirst_data();
    void asksThePersonFirst();
    void writesAReportWithoutNames();
    void failsWithOneLine_data();
    void failsWithOneLine();
    void redacts_data();
    void redacts();

private:
    [[nodiscard]] QString database() const { return m_resources->filePath(QStringLiteral("assets.db")); }
    [[nodiscard]] SpcoreResult run(QStringList const& more = {QStringLiteral("--json")}) const
    {
        return m_spcore.run(
            QStringList{QStringLiteral("doctor"), QStringLiteral("--resources"), m_resources->path()} + more);
    }

    std::unique_ptr<QTemporaryDir> m_resources;
    SpcoreProcess m_spcore;
};

void DoctorCommandsTest::init()
{
    m_resources = std::make_unique<QTemporaryDir>();
    m_spcore = SpcoreProcess();
    // Tests may run in a locale that this system does not have.
    m_spcore.environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    AssetsBundle::makeDatabase(database(), AssetsBundle::validStatements());
}

void DoctorCommandsTest::showsEverythingInColours()
{
    SpcoreResult const plain = run({});
    QVERIFY2(plain.exitCode == 0, plain.out.constData());
    for (char const* const line :
         {"green  spcore ", "green  Qt ", "green  system ", "green  TLS ", "green  libraries ",
          "green  data folder ", "green  runtime folder ", "green  room on ", "green  assets database ",
          "yellow font light.ttf         not found, or no font\n       -> install the client again",
          "green  fonts ", "green  locale ", "green  proxy                  none\n",
          "green  other copies           none runs\n",
          "green  endpoints              not asked; --online asks them\n"}) {
        QVERIFY2(plain.out.contains(line), plain.out + "lacks: " + line);
    }
    Terminal const terminal;
    QVERIFY(terminal.isOpen());
    QProcess process;
    QProcessEnvironment environment = m_spcore.environment;
    environment.insert(QStringLiteral("TERM"), QStringLiteral("xterm"));
    environment.remove(QStringLiteral("NO_COLOR"));
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(terminal.name());
    process.start(QStringLiteral(SPCORE_PROGRAM),
                  {QStringLiteral("doctor"), QStringLiteral("--resources"), m_resources->path()});
    QVERIFY(terminal.readAll(process).contains("\x1b[33myellow \x1b[0mfont light.ttf"));
}

void DoctorCommandsTest::findsWhatIsWrong_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("finding");
    auto const row = [](char const* variable, char const* value, char const* name, char const* finding) {
        QTest::addRow("%s=%s", variable, value) << QString::fromLatin1(variable) << QString::fromLatin1(value)
                                                << QString::fromLatin1(name) << QString::fromLatin1(finding);
    };
    row("LC_ALL", "xx_YY.UTF-8", "locale", "yellow: * is not installed -> set LANG*");
    row("LC_ALL", "C", "locale", "yellow: * -> set LANG*");
    row("LC_ALL", "C.UTF-8", "locale", "green: *");
    if (!underValgrind()) { // it has files of its own there
        row("TMPDIR", "/nowhere/at/all", "temporary folder", "red: there is no /nowhere/at/all -> make it*");
    }
    row("XDG_RUNTIME_DIR", "", "runtime folder", "yellow: XDG_RUNTIME_DIR is not set -> start*");
    row("https_proxy", "http://ann:s3cret@proxy.example:8080", "proxy (https_proxy)",
        "green: http://proxy.example:8080 -> ");
    row("http_proxy", "://", "proxy (http_proxy)", "yellow: is no address -> write it as http://HOST:PORT");
}

void DoctorCommandsTest::findsWhatIsWrong()
{
    QFETCH(QString, variable);
    QFETCH(QString, value);
    QFETCH(QString, name);
    QFETCH(QString, finding);
    m_spcore.environment.insert(variable, value);
    SpcoreResult const result = run();
    QString const found = findingsOf(result).value(name);
    QVERIFY2(matches(found, finding), qPrintable(found));
    QCOMPARE(result.exitCode, finding.startsWith(QStringLiteral("red")) ? 1 : 0);
    QVERIFY(!result.out.contains("s3cret"));
}

void DoctorCommandsTest::looksAtTheAssets_data()
{
    QTest::addColumn<QByteArray>("content"); // the beginning of the database; empty for none
    QTest::addColumn<QString>("finding");
    QTest::newRow("none") << QByteArray()
                          << QStringLiteral("yellow: there is no * -> name the*--resources DIR");
    QTest::newRow("text") << QByteArray("no database at all")
                          << QStringLiteral("red: * is damaged: * -> install the client again");
    QTest::newRow("emptied") << QByteArray(1, '\0') << QStringLiteral("red: * -> install the client again");
}

void DoctorCommandsTest::looksAtTheAssets()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, finding);
    QVERIFY(QFile::remove(database()));
    QVERIFY(content.isEmpty() || TestFiles::write(database(), content));
    SpcoreResult const result = run();
    QString const found = findingsOf(result).value(QStringLiteral("assets database"));
    QVERIFY2(matches(found, finding), qPrintable(found));
    QCOMPARE(result.exitCode, content.isEmpty() ? 0 : 1);
    QCOMPARE(TestFiles::read(database()), content);
}

void DoctorCommandsTest::looksAtFolders()
{
    // Where the client keeps its data, by the names in its assets.
    QString const folder = homeFolder(".local/share/Maker %2/Client %1");
    QVERIFY(!QFile::exists(folder));
    QString const name = QStringLiteral("data folder");
    QCOMPARE(findingsOf(run()).value(name),
             QStringLiteral("green: %1 is not there yet; the client makes it -> ").arg(folder));
    QVERIFY2(!QFile::exists(folder), "the doctor has made it");
    QVERIFY(QDir().mkpath(folder));
    QFile::Permissions const own = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    QVERIFY(QFile::setPermissions(folder, own));
    QCOMPARE(findingsOf(run()).value(name), QStringLiteral("green: %1, yours, mode 700 -> ").arg(folder));
    QVERIFY(QFile::setPermissions(folder, own | QFile::ReadGroup | QFile::ReadOther));
    QCOMPARE(findingsOf(run()).value(name),
             QStringLiteral("yellow: %1, yours, mode 744, others may read it -> chmod 700 %1").arg(folder));
    QVERIFY(QFile::setPermissions(folder, own | QFile::WriteOther));
    QCOMPARE(findingsOf(run()).value(name),
             QStringLiteral("red: %1, yours, mode 702, others may write to it -> chmod 700 %1").arg(folder));
    QVERIFY(QDir(folder).removeRecursively());
}

void DoctorCommandsTest::knowsTheDiskOfAPlainRoot()
{
    constexpr int impossible = 99;
    QTemporaryDir const root;
    QVERIFY(QDir(root.path()).mkdir(QStringLiteral("own")));
    m_spcore.environment.insert(QStringLiteral("TMPDIR"), QStringLiteral("/own"));
    int const failed = inChildProcess([&] {
        if (!becomePlainRoot(root.path())) {
            return impossible;
        }
        return findingsOf(run()).contains(QStringLiteral("room on /")) ? 0 : 1;
    });
    if (failed == impossible) {
        QSKIP("this system gives tests no root of their own");
    }
    QCOMPARE(failed, 0);
}

void DoctorCommandsTest::findsOtherCopies()
{
    QString const folder = QDir::temp().filePath(QStringLiteral("Maker %2/Client %1"));
    QVERIFY(QDir().mkpath(folder));
    QString const file = folder + QStringLiteral("/desk.qlf");
    auto const found = [this] { return findingsOf(run()).value(QStringLiteral("lock desk")); };
    QByteArray const machine =
        QByteArray::number(getpid()) + "\ndesk\n" + QSysInfo::machineHostName().toUtf8() + '\n';
    QVERIFY(TestFiles::write(file, machine));
    QVERIFY2(found().startsWith(QStringLiteral("green: a copy runs (desk, process ")), qPrintable(found()));
    QVERIFY(TestFiles::write(file, "4194305\ndesk\n\n")); // more than a process can have
    QVERIFY2(found().startsWith(QStringLiteral("yellow: left by a copy that was killed")),
             qPrintable(found()));
    QVERIFY2(QFile::exists(file), "the doctor has removed it");
    QVERIFY(QDir(folder).removeRecursively());
}

void DoctorCommandsTest::asksServersOnlyWhereItMay()
{
    LocalNginx const nginx;
    QVERIFY2(nginx.isRunning(), qPrintable(nginx.problem()));
    QVERIFY(QFile::remove(database()));
    QString const server = nginx.url(QStringLiteral("/status/404"));
    QString const socket = QString(server).replace(QStringLiteral("http:"), QStringLiteral("ws:"));
    AssetsBundle::makeDatabase(
        database(),
        AssetsBundle::validStatements() +
            QStringList(
                QStringLiteral("UPDATE tbl_ENDPOINTS SET WS = '%1', ANALYTICS = '%2', PASSWORD_RESET = "
                               "'http://127.0.0.1:1/', WHATS_NEW = '%2', LOCKED_FEATURE_MORE_INFO = '', "
                               "DISCOVER_MOBILE_OFFER = NULL")
                    .arg(socket, server)));
    auto const findings = findingsOf(run({QStringLiteral("--json"), QStringLiteral("--online")}));
    auto const isFound = [&findings](char const* column, char const* finding) {
        return matches(findings.value(QStringLiteral("endpoint ") + QLatin1String(column)),
                       QString::fromLatin1(finding));
    };
    QVERIFY(isFound("WS", "green: ws://127.0.0.1:* answers (404) -> "));
    QVERIFY(isFound("ANALYTICS", "green: http://127.0.0.1:* answers (404) -> "));
    QVERIFY(isFound("PASSWORD_RESET",
                    "red: http://127.0.0.1:1: 127.0.0.1* refused the connection. -> look at the "
                    "network, the proxy and the firewall"));
    QVERIFY(!findings.contains(QStringLiteral("endpoint WHATS_NEW")));
    for (QStringList const& more : {QStringList(), QStringList(QStringLiteral("--offline")),
                                    QStringList{QStringLiteral("--offline"), QStringLiteral("--online")}}) {
        QCOMPARE(
            findingsOf(run(QStringList(QStringLiteral("--json")) + more)).value(QStringLiteral("endpoints")),
            QStringLiteral("green: not asked; --online asks them -> "));
    }
}

void DoctorCommandsTest::asksThePersonFirst_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("finding");
    QTest::newRow("no") << QByteArray("\n") << QByteArray("endpoints              not asked");
    QTest::newRow("yes") << QByteArray("y\n") << QByteArray("endpoint WS            http://127.0.0.1:1: ");
}

void DoctorCommandsTest::asksThePersonFirst()
{
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, finding);
    QVERIFY(QFile::remove(database()));
    AssetsBundle::makeDatabase(
        database(),
        AssetsBundle::validStatements() +
            QStringList(QStringLiteral("UPDATE tbl_ENDPOINTS SET WS = 'http://127.0.0.1:1/', ANALYTICS = '', "
                                       "PASSWORD_RESET = '', WHATS_NEW = '', LOCKED_FEATURE_MORE_INFO = '', "
                                       "DISCOVER_MOBILE_OFFER = ''")));
    Terminal const terminal;
    QVERIFY(terminal.isOpen() && terminal.type(answer));
    QProcess process;
    process.setStandardInputFile(terminal.name());
    process.setStandardErrorFile(terminal.name());
    process.start(QStringLiteral(SPCORE_PROGRAM),
                  {QStringLiteral("doctor"), QStringLiteral("--resources"), m_resources->path()});
    QVERIFY(process.waitForFinished());
    QVERIFY(terminal.read().contains("Ask the client's servers (1) whether they answer? [y/N] "));
    QByteArray const out = process.readAllStandardOutput();
    QVERIFY2(out.contains(finding), out.constData());
}

void DoctorCommandsTest::writesAReportWithoutNames()
{
    QVERIFY(QFile::remove(database()));
    AssetsBundle::makeDatabase(
        database(), AssetsBundle::validStatements() +
                        QStringList(QStringLiteral("UPDATE tbl_NAMES SET Name = 'Desk of +39 06 1234567'")));
    QString const file = homeFolder("ticket.txt");
    SpcoreResult const result = run({QStringLiteral("--report"), file});
    QCOMPARE(result.exitCode, 0);
    QVERIFY(result.out.contains("+39 06 1234567"));
    QByteArray const report = TestFiles::read(file);
    QVERIFY2(report.startsWith("spcore doctor, 20"), report.constData());
    QVERIFY(report.contains("green  fonts ") && report.contains("Desk of (number)"));
    QVERIFY2(report.contains("~/.local/share/") && !report.contains(QDir::homePath().toUtf8()),
             report.constData());
    QVERIFY(!report.contains("1234567"));
    QCOMPARE(QFile::permissions(file) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    QVERIFY(QFile::remove(file));
}

void DoctorCommandsTest::failsWithOneLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("a report into a folder that is not there")
        << QStringList{QStringLiteral("--report"), QStringLiteral("/nowhere/ticket")}
        << QByteArray(
               "spcore: cannot write /nowhere/ticket: the folder /nowhere: no such file or directory\n");
    QTest::newRow("a report to a device")
        << QStringList{QStringLiteral("--report"), QStringLiteral("/dev/null")}
        << QByteArray("spcore: cannot write /dev/null: it is no regular file\n");
}

void DoctorCommandsTest::failsWithOneLine()
{
    QFETCH(QStringList, arguments);
    SpcoreResult const result = run(arguments);
    QTEST(result.err, "message");
    QCOMPARE(result.exitCode, 1);
}

void DoctorCommandsTest::redacts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("left");
    auto const row = [](QString const& text, char const* left) {
        QTest::newRow(qPrintable(text)) << text << QString::fromUtf8(left);
    };
    row(QDir::homePath() + QStringLiteral("/x"), "~/x");
    row(QSysInfo::machineHostName() + QStringLiteral(" is up"), "(machine) is up");
    row(QStringLiteral("call +39 333 1234567 now"), "call (number) now");
    row(QStringLiteral("(0039) 06-1234567, 118"), "((number), 118");
    row(QStringLiteral("Qt 6.4.2, libphonenumber.so.8.12.57, mode 1777, 252.5 GB"),
        "Qt 6.4.2, libphonenumber.so.8.12.57, mode 1777, 252.5 GB");
    row(QStringLiteral("https://pbx.example/x?key=1 answers (404)"), "https://(address) answers (404)");
    row(QStringLiteral("wss://pbx.example:1: pbx.example:1 refused it"),
        "wss://(address) (address):1 refused it");
    row(QStringLiteral("Bearer abcdef0123456789abcdef0123456789"), "Bearer (key)");
    row(QStringLiteral("internationalisation_without_end"), "internationalisation_without_end");
}

void DoctorCommandsTest::redacts()
{
    QFETCH(QString, text);
    QTEST(redacted(text), "left");
}

int main(int argc, char** argv)
{
    return runTest<DoctorCommandsTest>(argc, argv);
}

#include "DoctorCommandsTest.moc"
