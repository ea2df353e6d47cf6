#pragma once
// The TDS test server of the build folder (fixture "tds", see
// testbed/README.md): connection strings for its DSNs, and its request log.
//
// Tests run in parallel against one server; each connects with an
// application name of its own (APP=...), which the server writes into every
// log line of that connection, so a test reads only its own requests.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace tdsbed {

// An application name no other test uses: label, process id and a counter.
std::string UniqueApp(const std::string& label);

// DSN=dsn;UID=quorvane;APP=app (FreeTDS needs a user; the server takes any,
// with no password).
std::string ConnectString(const std::string& dsn, const std::string& app);

// The log lines of the connections made with this application name, in order.
std::vector<nlohmann::json> Requests(const std::string& app);

// The "request" fields of those lines, for a quick look at the sequence
// ("login", "rpc", "transaction", ...), each with its name or action when it
// has one: "rpc ..sp_stored_procedures", "transaction begin".
std::vector<std::string> RequestSummary(const std::string& app);

} // namespace tdsbed
