#pragma once
// The drawing database. (Grows into the block table, symbol tables and entities.)
#include <string>
#include <vector>

namespace cad {

class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Adds a name to the registered-application table; true when it was added or is there.
    bool registerApplication(const std::string& name);
    bool isApplicationRegistered(const std::string& name) const;

private:
    std::vector<std::string> m_regApps;
};

}  // namespace cad
