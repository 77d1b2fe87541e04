/*
 * Runs a throwaway MariaDB server for the test binary by starting the MariaDB tools through
 * QProcess. The constructor installs a data folder with mariadb-install-db, starts mariadbd on a
 * socket inside a temporary folder, and polls with the client until it answers. query and load
 * both go through run and clientArguments, so every client call uses the same socket, user and
 * character set. mariaDbServer() creates the single instance on first use, and a gtest environment
 * destroys it once all tests have ended.
 */
#include "tests/support/mariadbserver.h"

#include <csignal>
#include <fstream>
#include <stdexcept>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>

#include <QFile>

#include <gtest/gtest.h>

namespace rowsmith::test {

namespace {

// The first limit applies to each run of a tool, the second to the server's start and stop, in
// milliseconds.
constexpr int clientTimeoutMs = 60'000;
constexpr int startTimeoutMs = 30'000;

// Reads the server's error log for the start failure message; a file that cannot be opened gives
// the empty text.
std::string readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// Runs a program to its end; throws with its error output when it fails.
std::string run(const QString& program, const QStringList& arguments, const QString& inputFile) {
    QProcess process;
    if (!inputFile.isEmpty())
        process.setStandardInputFile(inputFile);
    process.start(program, arguments);
    // A timeout, a crash and a nonzero exit code all throw, so callers get the tool's error output
    // instead of an empty result.
    if (!process.waitForFinished(clientTimeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        throw std::runtime_error(program.toStdString() +
                                 " failed: " + process.readAllStandardError().toStdString());
    }
    return process.readAllStandardOutput().toStdString();
}

// Adds --user=root only when the effective user is root, so the installer and the server run as
// the current user in either case.
QStringList asRootWhenRoot() {
    return geteuid() == 0 ? QStringList{QStringLiteral("--user=root")} : QStringList{};
}

// Stops the server of mariaDbServer() after the last test, while the application still runs.
class ServerEnvironment final : public ::testing::Environment {
public:
    // Resetting here destroys the server during gtest's teardown, before static destruction and
    // while the QApplication still exists.
    void TearDown() override { server.reset(); }
    std::unique_ptr<MariaDbServer> server;
};

// Registered during static initialization; gtest takes ownership and calls TearDown after the last
// test.
ServerEnvironment* const environment =
    static_cast<ServerEnvironment*>(::testing::AddGlobalTestEnvironment(new ServerEnvironment));

} // namespace

MariaDbServer::MariaDbServer() : folder_(QStringLiteral("/tmp/rowsmith-mariadb-XXXXXX")) {
    if (!folder_.isValid())
        throw std::runtime_error("cannot create a folder for the MariaDB server");
    // Its own temporary folder too: bootstraps running side by side in /tmp can clash over the
    // names of their temporary tables.
    run(QStringLiteral("mariadb-install-db"),
        QStringList{"--no-defaults", "--auth-root-authentication-method=normal", "--skip-test-db",
                    "--datadir=" + path("data"), "--tmpdir=" + folder_.path()} +
            asRootWhenRoot(),
        {});
    // PR_SET_PDEATHSIG makes the kernel send SIGKILL to the server when the test process dies, so
    // a crashed run leaves no server behind.
    server_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    server_.setStandardOutputFile(QProcess::nullDevice());
    server_.setStandardErrorFile(QProcess::nullDevice());
    // The data is thrown away at the end, so a commit need not wait for the disk: with a flush
    // at every commit a script of a few hundred INSERT statements takes seconds.
    server_.start(
        QStringLiteral("mariadbd"),
        QStringList{"--no-defaults", "--datadir=" + path("data"), "--socket=" + path("sock"),
                    "--pid-file=" + path("pid"), "--log-error=" + path("error.log"),
                    "--tmpdir=" + folder_.path(), "--skip-networking", "--skip-grant-tables",
                    "--innodb-buffer-pool-size=16M", "--innodb-flush-log-at-trx-commit=0"} +
            asRootWhenRoot());
    // Polls every 100 ms, so 30000 / 100 allows at most 300 tries of SELECT 1. It stops early when
    // the server process has already exited and then throws with the log.
    for (int waited = 0; waited < startTimeoutMs; waited += 100) {
        if (server_.state() == QProcess::NotRunning)
            break;
        try {
            query({}, "SELECT 1");
            return;
        } catch (const std::runtime_error&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    throw std::runtime_error("the MariaDB server did not start: " + readFile(path("error.log")));
}

MariaDbServer::~MariaDbServer() {
    // Sends SIGTERM first for an orderly shutdown; if the server has not ended within
    // startTimeoutMs, it is killed and awaited.
    server_.terminate();
    if (!server_.waitForFinished(startTimeoutMs)) {
        server_.kill();
        server_.waitForFinished();
    }
}

// The statements go as a single --execute argument; an empty database name connects without
// selecting a database.
std::string MariaDbServer::query(const std::string& database, const std::string& statements) {
    return run(QStringLiteral("mariadb"),
               clientArguments(database, defaultCharacterSet) +
                   QStringList{"--batch", "--raw", "--skip-column-names", "--execute",
                               QString::fromStdString(statements)},
               {});
}

void MariaDbServer::load(const std::string& database, const std::string& script,
                         const std::string& characterSet) {
    const QString scriptPath = path("script.sql");
    // The script is written to a fixed file in the server's folder and fed to the client as
    // standard input; each load overwrites that file.
    std::ofstream(scriptPath.toStdString(), std::ios::binary) << script;
    run(QStringLiteral("mariadb"),
        clientArguments(database, characterSet) + QStringList{"--binary-mode"}, scriptPath);
}

QStringList MariaDbServer::clientArguments(const std::string& database,
                                           const std::string& characterSet) const {
    QStringList arguments{"--no-defaults", "--socket=" + path("sock"), "--user=root",
                          "--default-character-set=" + QString::fromStdString(characterSet)};
    if (!database.empty())
        arguments << "--database=" + QString::fromStdString(database);
    return arguments;
}

QString MariaDbServer::path(const char* name) const {
    return folder_.filePath(QString::fromUtf8(name));
}

MariaDbServer& mariaDbServer() {
    // The first call starts the server; later calls return the same instance.
    if (!environment->server)
        environment->server = std::make_unique<MariaDbServer>();
    return *environment->server;
}

} // namespace rowsmith::test
