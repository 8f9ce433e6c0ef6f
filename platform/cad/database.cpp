/*
 * Keeps the registered application names, starting with ACAD, in one list searched without regard
 * to ASCII case.
 */
#include "database.h"

#include <algorithm>
#include <strings.h>

namespace cad {

Database::Database() : m_regApps{"ACAD"} {}
Database::~Database() = default;

bool Database::registerApplication(const std::string& name)
{
    // An empty name is refused; a name already present counts as success and is not added again.
    if (name.empty())
        return false;
    if (!isApplicationRegistered(name))
        m_regApps.push_back(name);
    return true;
}

bool Database::isApplicationRegistered(const std::string& name) const
{
    return std::any_of(m_regApps.begin(), m_regApps.end(),
                       [&](const std::string& n) { return strcasecmp(n.c_str(), name.c_str()) == 0; });
}

}  // namespace cad
