// UNDO and U: taking back what commands did, by the undo groups of the drawing's database.
#include "cad/commands/commandhelpers.h"

namespace cad::detail {
namespace {

// Takes back up to `count` groups; says so when there was nothing (more) to take back.
void takeBack(Database& db, int count)
{
    for (int i = 0; i < count; ++i) {
        if (!db.undo()) {
            print(QStringLiteral("\nEverything has been undone"));
            return;
        }
    }
}

void undoCommand()
{
    Database* db = commandDatabase();
    if (!db)
        return;
    initGet(RSG_NONEG | RSG_NOZERO, QStringLiteral("BEgin End"));
    int count = 1;
    const int rc =
        getInt(QStringLiteral("\nEnter the number of operations to undo or [BEgin/End] <1>: "), &count);
    if (rc == RTKWORD) {
        const QString option = lastInput();
        if (option == u"BEgin") {
            db->beginUndoGroup(Database::UndoScope::Explicit);
        } else {
            db->endUndoGroup(Database::UndoScope::Explicit);
        }
        return;
    }
    if (rc == RTNONE)
        count = 1;
    else if (rc != RTNORM)
        return;
    takeBack(*db, count);
}

void uCommand()
{
    if (Database* db = commandDatabase())
        takeBack(*db, 1);
}

}  // namespace

void registerUndoCommands(CommandProcessor& processor)
{
    processor.addHostCommand(QStringLiteral("UNDO"), undoCommand);
    processor.addHostCommand(QStringLiteral("U"), uCommand);
}

}  // namespace cad::detail
