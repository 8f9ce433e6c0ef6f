#include "commandfolders/wordbank/wordtextinsert.h"

#include "folderpanes/blockdrag.h"
#include "bar/drawing/bomxdata.h"
#include "bar/drawing/drawingutils.h"
#include "bar/texts/messagetable.h"

#include "cad/documents.h"
#include "cad/drawingtext.h"
#include "cad/editor.h"
#include "cad/entities.h"
#include "cad/result.h"

#include <functional>

namespace {

constexpr size_t kMaxTextBytes = 255;
constexpr double kHeightLimit = 1e-13;

// Message entries of the text insertion.
enum : int {
    kSelectPointFailed = 212,
    kSetPointFailed = 213,
    kHeightPrompt = 214,
    kHeightCancelled = 215,
    kSetHeightFailed = 216,
    kRotatePrompt = 217,
    kPointPrompt = 218,
    kRotateCancelled = 219,
    kSetRotationFailed = 220,
    kContinuePrompt = 221,
};

// Changes the text under a write lock of the current drawing; false when it cannot be opened.
bool EditText(cad::ObjectId id, const std::function<void(cad::Text&)>& change)
{
    const cad::DocumentLock lock(cad::curDoc());
    cad::ObjectPtr<cad::Text> text(id, cad::OpenMode::ForWrite);
    if (!text)
        return false;
    change(*text);
    return true;
}

// The new text at the parking point, appended to model space; a null id when it could not be.
cad::ObjectId AppendParkedText(const cad::Point3d& parking, const std::string& shown, const WordEntry& word)
{
    auto* text = new cad::Text(parking, shown, word.height, word.angle * kDegreeToRadian);
    if (!AppendObjectToDatabase(text)) {
        delete text;
        return {};
    }
    const cad::ObjectId id = text->objectId();
    text->close();
    return id;
}

// One pass: 1 when the text went in, 0 when a step failed (its message printed).
int InsertOnce(const cad::Point3d& dropPoint, const std::string& shown, const WordEntry& word)
{
    const cad::Point3d parking = ParkingPoint();
    SetDragParking(parking, dropPoint);
    const cad::ObjectId id = AppendParkedText(parking, shown, word);
    if (id.isNull())
        return 0;

    cad::Point3d picked;
    if (DragEntityToPoint(dropPoint, id, g_messageTable.Get(kPointPrompt), picked) != cad::RTNORM) {
        PrintMessage(kSelectPointFailed);
        EraseEntity(id);
        cad::print(QStringLiteral("\ncommand:"));
        return 0;
    }
    const cad::Point3d position = cad::ucsToWorld(picked);
    if (!EditText(id, [&](cad::Text& text) { text.setPosition(position); })) {
        // Left where it waited, the text would lie far outside the drawing.
        PrintMessage(kSetPointFailed);
        EraseEntity(id);
        return 0;
    }

    if (IsAskDefinition(word.definition)) {
        double height = 1.0;
        const int rc = cad::getReal(g_messageTable.Get(kHeightPrompt), &height);
        if (rc != cad::RTNORM && rc != cad::RTNONE) {
            PrintMessage(kHeightCancelled);
            return 0;
        }
        if (rc == cad::RTNONE || height <= kHeightLimit)
            height = 1.0;
        if (!EditText(id, [&](cad::Text& text) { text.setHeight(height); })) {
            PrintMessage(kSetHeightFailed);
            return 0;
        }
        double angle = 0;
        if (DragEntityRotation(dropPoint, id, g_messageTable.Get(kRotatePrompt), angle) != cad::RTNORM) {
            PrintMessage(kRotateCancelled);
            return 0;
        }
        if (!EditText(id, [&](cad::Text& text) { text.setRotation(angle); })) {
            PrintMessage(kSetRotationFailed);
            return 0;
        }
    }

    cad::print(QStringLiteral("\n"));
    SetBomXData(id, word.bomId, word.bomName, word.bomMemo);
    return 1;
}

}  // namespace

int InsertWordText(int x, int y, WordEntry& word)
{
    cad::Point3d dropPoint;
    PixelToUcsPoint(x, y, dropPoint);
    // The word cut to 255 bytes of the drawing's code page.
    const cad::Database* db = cad::curDoc() ? cad::curDoc()->database() : nullptr;
    const std::string shown = cad::fitText(cad::textCodePage(db), word.text.toStdString(), kMaxTextBytes);
    word.text = QString::fromStdString(shown);
    for (;;) {
        if (!InsertOnce(dropPoint, shown, word))
            return 0;
        if (!AskToInsertAgain(g_messageTable.Get(kContinuePrompt)))
            break;
    }
    cad::print(QStringLiteral("\ncommand:"));
    return 1;
}
