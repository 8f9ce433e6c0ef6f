// A drawing given another code page: its texts recoded in place, and taken back by undo.
#include "cad/database/keptgroups.h"
#include "cad/database/objecttable.h"
#include "cad/database/undogroup.h"
#include "cad/drawingtext.h"

namespace cad {

void Database::recodeAll(int from, int to)
{
    if (from == to)
        return;
    m_objects->forEach([from, to](DbObject& o) { o.recodeTexts(from, to); });
    recodeEach(from, to, m_clayer, m_celtype, m_textstyle);
    if (m_kept)
        m_kept->recode(from, to);
}

ErrorStatus Database::changeCodePage(const std::string& name)
{
    if (codePageOfName(name) == 0)
        return ErrorStatus::eInvalidInput;
    if (!isWriteAllowed())
        return ErrorStatus::eLockViolation;
    // An open object may hold views of the texts about to change.
    bool open = false;
    m_objects->forEach([&open](const DbObject& o) { open = open || o.m_readers || o.m_writer || o.m_notifying; });
    if (open)
        return ErrorStatus::eWasOpenForWrite;
    const bool recorded = m_undoOpen && !m_undoing;
    if (recorded) {
        // The entities' bytes as they are, so that undo gives them back exactly; the entry of
        // the change comes after them and is taken back first.
        std::vector<DbObject*> entities;
        m_objects->forEach([&entities](DbObject& o) {
            if (dynamic_cast<Entity*>(&o))
                entities.push_back(&o);
        });
        for (DbObject* e : entities)
            recordBeforeWrite(e);
    }
    const int from = textCodePage(this);
    const std::string before = std::exchange(m_dwgCodePage, name);
    recodeAll(from, textCodePage(this));
    if (recorded)
        m_undoOpen->changes.push_back({0, nullptr, false, before, {}});
    return ErrorStatus::eOk;
}

}  // namespace cad
