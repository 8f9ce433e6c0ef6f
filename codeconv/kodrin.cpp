/*
 * Implements tvkodrin. It checks the three arguments and refuses modes the drawing's code page
 * cannot serve, then walks the selection through KodrinConversion, which converts each entity's
 * texts as read and keeps the results. For modes 0 to 2 the drawing's code page is then changed to
 * the converter's target, and only when that succeeds does WriteBack write the kept texts and
 * style. Everything from the walk to the writing sits between UNDO BEgin and End.
 */
#include "codeconv/kodrin.h"

#include "cad/documents.h"
#include "cad/drawingtext.h"
#include "codeconv/kodrinmessages.h"

#include <QByteArray>
#include <algorithm>
#include <cmath>

namespace kodrin {
namespace {

// The largest size of one MTEXT piece, in bytes of the target code page.
constexpr size_t kPieceBytes = 250;

void say(const char* text)
{
    cad::print(QString::fromLatin1(text));
}

std::string typeOf(const cad::EntityList& list)
{
    const cad::EntityGroup* type = cad::findGroup(list, 0);
    return type && type->string() ? *type->string() : std::string();
}

// With the default code -1 this is the entity's own name; code -2 of a block record gives the id
// its entity walk starts from.
cad::ObjectId nameOf(const cad::EntityList& list, int code = -1)
{
    const cad::EntityGroup* g = cad::findGroup(list, code);
    const auto* id = g ? std::get_if<cad::ObjectId>(&g->value) : nullptr;
    return id ? *id : cad::ObjectId{};
}

// The list's first group of the code, to change in place; null when it has none.
cad::EntityGroup* groupOf(cad::EntityList& list, int code)
{
    const auto it = std::find_if(list.begin(), list.end(), [code](const cad::EntityGroup& g) { return g.code == code; });
    return it == list.end() ? nullptr : &*it;
}

bool containsName(const std::vector<std::string>& names, const std::string& name)
{
    return std::any_of(names.begin(), names.end(), [&name](const std::string& n) { return cad::sameName(n, name); });
}

// Runs the host's UNDO command with one option, as a command of the Lisp would.
void undoCommand(const char* option)
{
    cad::invokeLisp(QStringLiteral("command"),
                    {cad::LispValue::string(std::string("UNDO")), cad::LispValue::string(std::string(option))});
}

}  // namespace

std::vector<std::string> SplitMTextPieces(const std::string& text, int codePage)
{
    // Starting with one empty piece means an empty text still gives one piece, which write turns
    // into a single group 1.
    std::vector<std::string> pieces(1);
    for (size_t i = 0; i < text.size();) {
        const size_t length = std::max<size_t>(1, cad::textCharacterLength(text, i, codePage));
        // A new piece starts only when the current one is non-empty, so no piece is empty: 251
        // one-byte characters give a piece of 250 bytes and one of 1.
        if (pieces.back().size() + length > kPieceBytes && !pieces.back().empty())
            pieces.emplace_back();
        pieces.back().append(text, i, length);
        i += length;
    }
    return pieces;
}

KodrinConversion::KodrinConversion(const TextConverter& converter, std::string style)
    : m_converter(converter), m_style(std::move(style))
{
}

namespace {

// How many of the list's first text groups of an entity type the conversion takes: the text of
// TEXT and DIMENSION, value, tag and prompt of ATTDEF, value and tag of ATTRIB.
size_t textGroupsOf(const std::string& type)
{
    // Any other type gives 0, so ConvertEntity goes on to its INSERT test instead.
    return type == "ATTDEF" ? 3 : type == "ATTRIB" ? 2 : (type == "TEXT" || type == "DIMENSION") ? 1 : 0;
}

bool isConvertedGroup(const cad::EntityGroup& g, size_t groups)
{
    return g.code >= 1 && g.code <= int(groups) && g.string();
}

}  // namespace

void KodrinConversion::setStyle(cad::EntityList& list, const std::string& style) const
{
    // The style replaces the list's first group 7 in place, or is appended when the entity has
    // none.
    if (cad::EntityGroup* group = groupOf(list, 7))
        group->value = style;
    else
        list.emplace_back(7, style);
}

void KodrinConversion::ConvertEntity(cad::EntityList list)
{
    const std::string type = typeOf(list);
    const cad::ObjectId id = nameOf(list);
    if (type == "MTEXT") {
        // The whole text, converted; WriteBack cuts it into pieces anew, at characters' ends.
        std::string whole;
        bool any = false;
        // Groups 3 and 1 are joined in list order before conversion, so the converted whole can be
        // cut anew by the target's byte lengths.
        for (const cad::EntityGroup& g : list)
            if ((g.code == 3 || g.code == 1) && g.string()) {
                whole += *g.string();
                any = true;
            }
        // An MTEXT with no text group is not recorded, so neither its text nor its style is
        // written; its losses count straight into m_lost.
        if (any)
            m_converted.push_back({id, {m_converter.ConvertText(whole, &m_lost)}, true});
    } else if (const size_t groups = textGroupsOf(type)) {
        // An attribute with fewer such groups is not written back, nor counted.
        std::vector<std::string> texts;
        size_t lost = 0;
        for (const cad::EntityGroup& g : list)
            if (isConvertedGroup(g, groups) && texts.size() < groups)
                texts.push_back(m_converter.ConvertText(*g.string(), &lost));
        if (texts.size() < groups)
            return;
        m_lost += lost;
        // A DIMENSION's own style is left alone; its block's first MTEXT is recorded to take the
        // style instead.
        m_converted.push_back({id, std::move(texts), type != "DIMENSION"});
        const cad::EntityGroup* block = cad::findGroup(list, 2);
        if (type == "DIMENSION" && block && block->string())
            SetDimensionTextStyle(*block->string());
    } else if (type == "INSERT") {
        // The reference is recorded after its definition and attributes, with no texts and no
        // style, so write sets it again from its list as re-read.
        ConvertInsert(list);
        m_converted.push_back({id, {}, false});
    }
}

void KodrinConversion::ConvertInsert(const cad::EntityList& reference)
{
    const cad::EntityGroup* nameGroup = cad::findGroup(reference, 2);
    if (!nameGroup || !nameGroup->string())
        return;
    const std::string name = *nameGroup->string();
    cad::EntityList record;
    if (cad::tblSearch("BLOCK", name, record, cad::ListTexts::Bytes) != cad::Es::eOk || containsName(m_walking, name))
        return;  // no such block, or one that holds a reference to itself
    // The name is pushed before the walk and popped after it, so only the current chain of nested
    // definitions counts as walking; a block referenced twice side by side still has each
    // reference's attributes walked.
    m_walking.push_back(name);
    // The definition, once in a call however many references it has.
    if (!containsName(m_convertedBlocks, name)) {
        for (cad::ObjectId id = nameOf(record, -2); !id.isNull(); id = cad::entNext(id)) {
            cad::EntityList list;
            if (cad::entGet(id, list, {}, cad::ListTexts::Bytes) != cad::Es::eOk)
                continue;
            // The attributes of a reference inside went with their reference.
            const std::string type = typeOf(list);
            if (type != "ATTRIB" && type != "SEQEND")
                ConvertEntity(std::move(list));
        }
        m_convertedBlocks.push_back(name);
    }
    // The reference's own attributes, up to its sequence end.
    for (cad::ObjectId id = cad::entNext(nameOf(reference)); !id.isNull(); id = cad::entNext(id)) {
        cad::EntityList list;
        if (cad::entGet(id, list, {}, cad::ListTexts::Bytes) != cad::Es::eOk || typeOf(list) != "ATTRIB")
            break;
        ConvertEntity(std::move(list));
    }
    m_walking.pop_back();
}

// Only the first MTEXT of the dimension's block is recorded, with no texts and the style flag, so
// write changes its style alone.
void KodrinConversion::SetDimensionTextStyle(const std::string& blockName)
{
    cad::EntityList record;
    if (cad::tblSearch("BLOCK", blockName, record, cad::ListTexts::Bytes) != cad::Es::eOk)
        return;
    for (cad::ObjectId id = nameOf(record, -2); !id.isNull(); id = cad::entNext(id)) {
        cad::EntityList list;
        if (cad::entGet(id, list, {}, cad::ListTexts::Bytes) != cad::Es::eOk || typeOf(list) != "MTEXT")
            continue;
        m_converted.push_back({id, {}, true});
        return;
    }
}

void KodrinConversion::write(const Converted& converted, const std::string& style) const
{
    // The entity's list as it is now: its names in the drawing's code page of this moment.
    cad::EntityList list;
    // An entity that can no longer be read is skipped.
    if (cad::entGet(converted.entity, list, {}, cad::ListTexts::Bytes) != cad::Es::eOk)
        return;
    const std::string type = typeOf(list);
    if (type == "MTEXT" && !converted.texts.empty()) {
        const auto first = std::find_if(list.begin(), list.end(), [](const cad::EntityGroup& g) { return g.code == 3 || g.code == 1; });
        // The pieces go where the first text group stood: groups 3, 3, 1 starting at index 5 are
        // replaced by new pieces starting at index 5. The min covers a list with no text group,
        // where at is its end.
        const size_t at = size_t(first - list.begin());
        list.erase(std::remove_if(list.begin(), list.end(), [](const cad::EntityGroup& g) { return g.code == 3 || g.code == 1; }),
                   list.end());
        const std::vector<std::string> pieces = SplitMTextPieces(converted.texts[0], m_converter.targetCodePage());
        cad::EntityList groups;
        for (size_t k = 0; k < pieces.size(); ++k)
            groups.emplace_back(k + 1 < pieces.size() ? 3 : 1, pieces[k]);
        list.insert(list.begin() + long(std::min(at, list.size())), groups.begin(), groups.end());
    } else {
        const size_t groups = textGroupsOf(type);
        size_t k = 0;
        for (cad::EntityGroup& g : list)
            if (isConvertedGroup(g, groups) && k < converted.texts.size())
                g.value = converted.texts[k++];
    }
    if (converted.style)
        setStyle(list, style);
    if (cad::entMod(list, cad::ListTexts::Bytes) == cad::Es::eOk)
        cad::entUpd(converted.entity);
}

void KodrinConversion::WriteBack()
{
    // The style's name as the drawing keeps it now.
    std::string style = m_style;
    // The style's bytes are re-read after any code page change; with no document or no such
    // record, the name as given is used.
    if (const cad::Document* doc = cad::curDoc())
        if (const cad::ObjectPtr<cad::TextStyleTableRecord> record(doc->database()->textStyleId(m_style), cad::OpenMode::ForRead);
            record)
            style = record->getNameBytes();
    for (const Converted& converted : m_converted)
        write(converted, style);
    m_converted.clear();
}

int LispKodrin(const std::vector<cad::LispValue>& args, const QString& configFolder)
{
    if (args.size() < 3) {
        say("error: too few arguments\n");
        return cad::RTNORM;
    }
    if (args.size() > 3) {
        say("error: too many arguments\n");
        return cad::RTNORM;
    }
    const cad::LispValue& modeArg = args[0];
    // The mode is checked as a real, then truncated, so 2.7 passes as mode 2.
    if (!modeArg.isNumber() || modeArg.toReal() < kFirstMode || modeArg.toReal() > kLastMode) {
        say("error: bad argument type\n");
        say("The first argument must be 0 - 5.\n");
        return cad::RTNORM;
    }
    const int mode = int(std::trunc(modeArg.toReal()));
    const cad::LispValue& selectionArg = args[1];
    if (!selectionArg.isNil() && selectionArg.type() != cad::LispValue::Type::SelectionSet) {
        say("error: bad argument type\n");
        say("The second argument must a selection set or NIL.\n");
        return cad::RTNORM;
    }
    if (!args[2].isString()) {
        say("error: bad argument type\n");
        say("The third argument must be a textstyle name.\n");
        return cad::RTNORM;
    }
    // The style is taken as the drawing's bytes and must name an existing STYLE record, or nothing
    // is done.
    const std::string style = args[2].bytes();
    cad::EntityList styleRecord;
    if (cad::tblSearch("STYLE", style, styleRecord) != cad::Es::eOk) {
        say("Invalid text style.\n");
        return cad::RTNORM;
    }
    // A drawing of R2007 or later holds UTF-8 texts.
    cad::Document* doc = cad::curDoc();
    const int drawingPage = doc ? cad::textCodePage(doc->database()) : 0;
    const bool utf8 = drawingPage == os::CP_UTF8;
    if (!TextConverter::converts(mode, utf8)) {
        say("The drawing's texts are Unicode (R2007 or later): they hold no Big5 or GBK text to convert.\n");
        return cad::RTNORM;
    }
    // Texts of the one Chinese code page read as the other's would come out as other characters.
    const int modePage = TextConverter::sourceCodePage(mode);
    // Checked only on a Big5 or GBK drawing: a mode reading GBK is refused on a Big5 drawing, and
    // a drawing of any other page passes. A mode page of 0 is never refused here.
    if (modePage != 0 && (drawingPage == os::CP_BIG5 || drawingPage == os::CP_GBK) && drawingPage != modePage) {
        cad::print(OtherCodePageMessage(mode, modePage, doc->database()->dwgCodePage()));
        return cad::RTNORM;
    }
    // Convert only with every converter the mode needs.
    const TextConverter converter(mode, configFolder, utf8);
    if (!converter.isOpen()) {
        cad::print(QStringLiteral("\nError: %1.\n%2").arg(converter.error()).arg(converter.errorText()));
        return cad::RTNORM;
    }
    // With command echo off, the UNDO commands below do not echo on the command line.
    cad::setVar(QStringLiteral("CMDECHO"), 0);

    cad::SelectionSetName selection;
    const bool own = selectionArg.isNil();
    if (own) {
        // With nil, every entity of the drawing is selected with X; a failed selection ends the
        // call before any undo mark.
        if (cad::ssGet(QStringLiteral("X"), nullptr, nullptr, nullptr, &selection) != cad::RTNORM)
            return cad::RTNORM;
    } else {
        // A given selection set is used by its name and not freed here; only the set made here is
        // freed below.
        selection = {selectionArg.words().w0};
    }
    KodrinConversion conversion(converter, style);
    undoCommand("BEgin");
    int32_t count = 0;
    cad::ssLength(selection, &count);
    for (int32_t i = count - 1; i >= 0; --i) {
        cad::ObjectId id;
        cad::EntityList list;
        if (cad::ssName(selection, i, &id) == cad::RTNORM && cad::entGet(id, list, {}, cad::ListTexts::Bytes) == cad::Es::eOk)
            conversion.ConvertEntity(std::move(list));
    }
    // Big5 made GBK or GBK made Big5: the drawing takes the target's code page, in which the texts
    // the call leaves as they were (names among them) keep their characters.
    cad::Es changed = cad::Es::eOk;
    // Only modes 0 to 2 change the code page, under a document lock; the new page's name is ANSI_
    // followed by the target's number.
    if (mode <= 2 && doc) {
        const cad::DocumentLock lock(doc);
        changed = doc->database()->changeCodePage("ANSI_" + std::to_string(converter.targetCodePage()));
    }
    // A failed change writes nothing back, so the drawing keeps both its page and its texts, and
    // the UNDO group is still ended.
    if (changed == cad::Es::eOk)
        conversion.WriteBack();
    undoCommand("End");
    if (own)
        cad::ssFree(selection);
    if (changed != cad::Es::eOk)
        cad::print(CodePageNotChangedMessage(int(changed)));
    else if (conversion.Lost() > 0)
        cad::print(LostCharactersMessage(conversion.Lost()));
    return cad::RTNORM;
}

cad::LispResult DispatchKodrinFunction(const std::vector<cad::LispValue>& args, const QString& configFolder)
{
    // LispKodrin's status is dropped, so the Lisp caller always gets nil.
    LispKodrin(args, configFolder);
    return cad::LispResult::ok(cad::LispValue());
}

int RegisterKodrinFunction(const QString& configFolder)
{
    // The folder is captured by value, so the callback keeps it after registration returns.
    return cad::defineLispFunction(QStringLiteral("tvkodrin"), [configFolder](const std::vector<cad::LispValue>& args) {
        return DispatchKodrinFunction(args, configFolder);
    });
}

}  // namespace kodrin
