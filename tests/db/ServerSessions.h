#pragma once
// Counts the test bed server's sessions from a client of its own (the
// mariadb command-line client on the bed's socket), so a test can see
// whether connections that were closed really left the server.

#include <string>

class ServerSessions {
public:
    // Sessions are told apart by their current database, which is created
    // here when missing; a test connects with DATABASE=<database>.
    explicit ServerSessions(std::string database);

    const std::string& Database() const { return m_database; }
    // The sessions now in the database, or -1 when they cannot be counted.
    int Count() const;
    // A closed session leaves the server shortly after its client: waits
    // up to a few seconds for the count to fall to at most expected, and
    // returns the last count.
    int WaitForCountAtMost(int expected) const;

private:
    std::string Client(const std::string& statement) const;

    std::string m_database;
};
