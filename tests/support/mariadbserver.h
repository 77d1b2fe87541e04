#pragma once

#include <memory>
#include <string>

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace rowsmith::test {

// A MariaDB server of the test binary's own: a fresh data folder in a temporary folder, a Unix
// socket there, no networking, no grant tables. Stopped by the destructor; should the test
// process die first, the kernel kills it too.
class MariaDbServer final {
public:
    // The client's character set unless a caller names another: the one that holds every
    // character.
    static constexpr const char* defaultCharacterSet = "utf8mb4";

    // Installs the data folder and starts the server; throws std::runtime_error with the server's
    // log when it does not come up.
    MariaDbServer();
    ~MariaDbServer();
    MariaDbServer(const MariaDbServer&) = delete;
    MariaDbServer& operator=(const MariaDbServer&) = delete;

    // Runs statements with the mariadb client and returns what it prints: tab-separated rows
    // without column names or escaping. Throws std::runtime_error when the client fails.
    std::string query(const std::string& database, const std::string& statements);
    // Loads a script with the mariadb client, in binary mode so that every byte of the values
    // arrives as written (by default the client turns CR LF inside a value into LF). The server
    // reads the script's text in the client's character set.
    void load(const std::string& database, const std::string& script,
              const std::string& characterSet = defaultCharacterSet);

    // The arguments that connect the mariadb client to this server's database.
    QStringList clientArguments(const std::string& database, const std::string& characterSet) const;

private:
    QString path(const char* name) const;

    QTemporaryDir folder_;
    QProcess server_;
};

// The one server of the test binary, started on first use and stopped when the tests end.
MariaDbServer& mariaDbServer();

} // namespace rowsmith::test
