#include "codeconv/kodrin.h"

#include "cad/documents.h"
#include "cad/drawingtext.h"

#include <QByteArray>
#include <algorithm>
#include <cmath>

namespace kodrin {
namespace {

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
    std::vector<std::string> pieces(1);
    for (size_t i = 0; i < text.size();) {
        const size_t length = std::max<size_t>(1, cad::textCharacterLength(text, i, codePage));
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

void KodrinConversion::convertGroup(cad::EntityGroup& group) const
{
    if (const std::string* text = group.string())
        group.value = m_converter.ConvertText(*text);
}

void KodrinConversion::setStyle(cad::EntityList& list) const
{
    if (cad::EntityGroup* style = groupOf(list, 7))
        style->value = m_style;
    else
        list.emplace_back(7, m_style);
}

void KodrinConversion::writeBack(const cad::EntityList& list)
{
    if (cad::entMod(list, cad::ListTexts::Bytes) == cad::Es::eOk)
        cad::entUpd(nameOf(list));
}

void KodrinConversion::ConvertEntity(cad::EntityList list)
{
    const std::string type = typeOf(list);
    if (type == "TEXT") {
        cad::EntityGroup* text = groupOf(list, 1);
        if (!text)
            return;
        convertGroup(*text);
        setStyle(list);
        writeBack(list);
    } else if (type == "MTEXT") {
        // The whole text, converted, in pieces cut anew: a piece ends at a character's end.
        std::string whole;
        auto first = list.end();
        for (auto it = list.begin(); it != list.end(); ++it)
            if ((it->code == 3 || it->code == 1) && it->string()) {
                whole += *it->string();
                if (first == list.end())
                    first = it;
            }
        if (first == list.end())
            return;
        const size_t at = size_t(first - list.begin());
        list.erase(std::remove_if(list.begin(), list.end(), [](const cad::EntityGroup& g) { return g.code == 3 || g.code == 1; }),
                   list.end());
        const std::vector<std::string> pieces =
            SplitMTextPieces(m_converter.ConvertText(whole), m_converter.targetCodePage());
        cad::EntityList groups;
        for (size_t k = 0; k < pieces.size(); ++k)
            groups.emplace_back(k + 1 < pieces.size() ? 3 : 1, pieces[k]);
        list.insert(list.begin() + long(at), groups.begin(), groups.end());
        setStyle(list);
        writeBack(list);
    } else if (type == "DIMENSION") {
        cad::EntityGroup* text = groupOf(list, 1);
        if (!text)
            return;
        convertGroup(*text);
        writeBack(list);
        const cad::EntityGroup* block = cad::findGroup(list, 2);
        if (block && block->string()) {
            SetDimensionTextStyle(*block->string());
            cad::entUpd(nameOf(list));
        }
    } else if (type == "ATTDEF" || type == "ATTRIB") {
        // Value, tag and prompt of a definition; value and tag of an attribute.
        const size_t wanted = type == "ATTDEF" ? 3 : 2;
        size_t converted = 0;
        for (cad::EntityGroup& g : list) {
            if (g.code < 1 || g.code > int(wanted))
                continue;
            convertGroup(g);
            if (++converted == wanted) {
                setStyle(list);
                writeBack(list);
                return;
            }
        }
    } else if (type == "INSERT") {
        ConvertInsert(list);
        writeBack(list);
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

void KodrinConversion::SetDimensionTextStyle(const std::string& blockName)
{
    cad::EntityList record;
    if (cad::tblSearch("BLOCK", blockName, record, cad::ListTexts::Bytes) != cad::Es::eOk)
        return;
    for (cad::ObjectId id = nameOf(record, -2); !id.isNull(); id = cad::entNext(id)) {
        cad::EntityList list;
        if (cad::entGet(id, list, {}, cad::ListTexts::Bytes) != cad::Es::eOk || typeOf(list) != "MTEXT")
            continue;
        setStyle(list);
        writeBack(list);
        return;
    }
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
    const std::string style = args[2].bytes();
    cad::EntityList styleRecord;
    if (cad::tblSearch("STYLE", style, styleRecord) != cad::Es::eOk) {
        say("Invalid text style.\n");
        return cad::RTNORM;
    }
    // A drawing of R2007 or later holds UTF-8 texts.
    const cad::Document* doc = cad::curDoc();
    const bool utf8 = doc && cad::textCodePage(doc->database()) == os::CP_UTF8;
    if (!TextConverter::converts(mode, utf8)) {
        say("The drawing's texts are Unicode (R2007 or later): they hold no Big5 or GBK text to convert.\n");
        return cad::RTNORM;
    }
    // Convert only with every converter the mode needs.
    const TextConverter converter(mode, configFolder, utf8);
    if (!converter.isOpen()) {
        cad::print(QStringLiteral("\nError: %1.\n%2").arg(converter.error()).arg(converter.errorText()));
        return cad::RTNORM;
    }
    cad::setVar(QStringLiteral("CMDECHO"), 0);

    cad::SelectionSetName selection;
    const bool own = selectionArg.isNil();
    if (own) {
        if (cad::ssGet(QStringLiteral("X"), nullptr, nullptr, nullptr, &selection) != cad::RTNORM)
            return cad::RTNORM;
    } else {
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
    undoCommand("End");
    if (own)
        cad::ssFree(selection);
    return cad::RTNORM;
}

cad::LispResult DispatchKodrinFunction(const std::vector<cad::LispValue>& args, const QString& configFolder)
{
    LispKodrin(args, configFolder);
    return cad::LispResult::ok(cad::LispValue());
}

int RegisterKodrinFunction(const QString& configFolder)
{
    return cad::defineLispFunction(QStringLiteral("tvkodrin"), [configFolder](const std::vector<cad::LispValue>& args) {
        return DispatchKodrinFunction(args, configFolder);
    });
}

}  // namespace kodrin
