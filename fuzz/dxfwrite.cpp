// The drawing writer: a drawing read from the bytes (as the dxf target reads them) is written as
// DXF and in the host's .dwg groups, and each written form read again and written as DXF must
// give the same groups as the first DXF, handles aside: a handle may be another one, as long as
// each handle of the one is always the same handle of the other. So what the writer writes reads
// back, and reads back as the drawing it was written from. Nothing else may differ, not even the
// values the writer computes ($EXTMIN/$EXTMAX): the drawing read back gives them again. Where two
// differ, the first group that does is shown with the few before it.
//
// Then the copies: the drawing inserted as a block into itself read again (whose handles are all
// the source's), and written out whole (WBLOCK *). Each written form must read, no link in it may
// name a handle it lacks, and each copied entity's links name objects of the kinds its source's
// name (each kind as many times at most: a link to what was not copied goes).
#include "fuzzsupport.h"

#include "cad/database.h"
#include "cad/dxf.h"
#include "cad/editor.h"
#include "cad/files/dxfvalue.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    __builtin_trap();
}

using Groups = std::vector<std::pair<std::string_view, std::string_view>>;

// The groups of a DXF text as written: code lines and value lines.
Groups groupsOf(std::string_view text)
{
    Groups groups;
    while (!text.empty()) {
        const size_t codeEnd = text.find('\n');
        const size_t valueEnd = codeEnd == std::string_view::npos ? codeEnd : text.find('\n', codeEnd + 1);
        if (valueEnd == std::string_view::npos)
            fail("the writer wrote a group cut short");
        groups.emplace_back(text.substr(0, codeEnd), text.substr(codeEnd + 1, valueEnd - codeEnd - 1));
        text.remove_prefix(valueEnd + 1);
    }
    return groups;
}

bool isHandleCode(int code)
{
    return code == 5 || code == 105 || (code >= 320 && code <= 369) || code == 390 || code == 1005;
}

bool isLinkCode(int code)
{
    return (code >= 330 && code <= 369) || (code >= 390 && code <= 399) || code == 480 || code == 481;
}

int codeOf(std::string_view line) { return std::atoi(std::string(line).c_str()); }

// A handle as a reader takes it (the hexadecimal digits after any blanks), in one form: "" for 0.
std::string handleText(std::string_view v)
{
    v.remove_prefix(std::min(v.find_first_not_of(' '), v.size()));
    std::string h;
    for (char c : v) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            break;
        if (c != '0' || !h.empty())
            h += char(std::toupper(static_cast<unsigned char>(c)));
    }
    return h;
}

// A written drawing (outside its header): each object's type and its links but its owner (its
// first 330 outside a 102 group, ahead of its first subclass), by its handle (the first an object
// gives; those an object gives but this are its own data's).
using Links = std::vector<std::pair<int, std::string>>;
struct Object {
    std::string_view type;
    Links links;
    bool owned = false;  // (its owner read)
};
struct Written : std::map<std::string, Object> {
    std::set<std::string> twice;  // handles two objects give (which one a link names is moot)
};

Written written(std::string_view text)
{
    Written w;
    std::string_view section;
    Object current;
    std::string handle;
    bool subclassed = false, braces = false;
    const auto keep = [&] {
        if (!handle.empty() && !w.emplace(handle, std::move(current)).second)
            w.twice.insert(handle);
        current = Object();
        handle.clear();
    };
    const Groups groups = groupsOf(text);
    for (size_t i = 0; i < groups.size(); ++i) {
        const int code = codeOf(groups[i].first);
        const std::string_view v = groups[i].second;
        if (code == 0) {
            keep();
            current.type = v;
            subclassed = braces = false;
            // A section starts only where none is open (what a file kept of a header may hold
            // a "0 SECTION" group among its own).
            if (v == "SECTION" && section.empty() && i + 1 < groups.size())
                section = groups[i + 1].second;
            else if (v == "ENDSEC")
                section = {};
            continue;
        }
        if (section == "HEADER")
            continue;
        if ((code == 5 || code == 105) && handle.empty())
            handle = handleText(v);
        if (code == 100)
            subclassed = true;
        if (code == 102)
            braces = !v.empty() && v.front() == '{';
        if (!isLinkCode(code) || handleText(v).empty())
            continue;
        if (code == 330 && !braces && !subclassed && !current.owned)
            current.owned = true;
        else
            current.links.emplace_back(code, handleText(v));
    }
    keep();
    return w;
}

// The handles of a block's entities, as written.
std::vector<std::string> entitiesOf(cad::ObjectId block)
{
    std::vector<std::string> handles;
    if (cad::ObjectPtr<cad::BlockTableRecord> b(block, cad::OpenMode::ForRead); b)
        for (cad::ObjectId id : b->entityIds()) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(id.handle()));
            handles.push_back(buf);
        }
    return handles;
}

// What a copy wrote: it reads; each link of what the copy made (what the drawing copied into,
// `before`, lacks; without it, everything) names an object it holds; and each copied entity
// links to objects of the kinds its source links to (each kind as many times at most: a link to
// what was not copied goes). sources, copies: the entities' handles, each copy where its source is.
void checkCopy(const std::string& copy, const Written& source, const Written* before,
               const std::vector<std::string>& sources, const std::vector<std::string>& copies)
{
    cad::Database back(false);
    if (cad::readDxf(back, copy) != cad::ErrorStatus::eOk)
        fail("a copy written does not read");
    const Written w = written(copy);
    for (const auto& [handle, object] : w)
        if (!before || !before->count(handle))
            for (const auto& [code, h] : object.links)
                if (!w.count(h))
                    fail("a copy links to a handle it lacks");
    if (sources.size() != copies.size())
        fail("a copy holds another number of entities than its source");
    const auto typeOf = [](const Written& of, const std::string& h) {
        const auto it = of.find(h);
        return it == of.end() ? std::string_view("(nothing)") : it->second.type;
    };
    for (size_t k = 0; k < copies.size(); ++k) {
        const auto s = source.find(sources[k]);
        const auto c = w.find(copies[k]);
        // (An entity written where its handle reads as another's, or an object two give, is not
        // told apart.)
        if (s == source.end() || c == w.end() || source.twice.count(sources[k]) || w.twice.count(copies[k]))
            continue;
        // (A link of the source to a handle two objects give may be to either: it takes any kind.)
        std::map<std::pair<int, std::string_view>, int> kinds;
        std::map<int, int> any;
        for (const auto& [code, h] : s->second.links)
            if (source.twice.count(h))
                ++any[code];
            else if (source.count(h))
                ++kinds[{code, typeOf(source, h)}];
        for (const auto& [code, h] : c->second.links)
            if (!w.twice.count(h) && --kinds[{code, typeOf(w, h)}] < 0 && --any[code] < 0) {
                std::fprintf(stderr, "%.*s: link %d to %.*s\n", int(c->second.type.size()), c->second.type.data(), code,
                             int(typeOf(w, h).size()), typeOf(w, h).data());
                fail("a copied entity links to an object of another kind than its source's");
            }
    }
}

// Says where two group lists part: the first differing group of each and the few before it.
bool differAt(const Groups& ga, const Groups& gb, size_t at)
{
    std::fprintf(stderr, "first difference at group %zu of %zu / %zu:\n", at, ga.size(), gb.size());
    for (size_t i = at < 6 ? 0 : at - 6; i <= at + 2; ++i) {
        const auto show = [i](const Groups& g) {
            return i < g.size() ? std::string(g[i].first) + " = " + std::string(g[i].second) : std::string("(end)");
        };
        std::fprintf(stderr, "%s %-40s | %s\n", i == at ? ">" : " ", show(ga).c_str(), show(gb).c_str());
    }
    return false;
}

// Whether two DXF texts hold the same groups, their handles renamed one to one.
bool sameGroups(std::string_view a, std::string_view b)
{
    const auto ga = groupsOf(a), gb = groupsOf(b);
    std::map<std::string_view, std::string_view> there, back;
    for (size_t i = 0; i < ga.size() || i < gb.size(); ++i) {
        if (i >= ga.size() || i >= gb.size() || ga[i].first != gb[i].first)
            return differAt(ga, gb, i);
        const bool handle = isHandleCode(std::atoi(std::string(ga[i].first).c_str()));
        if (ga[i].second == gb[i].second && !handle)
            continue;
        if (!handle)
            return differAt(ga, gb, i);
        const auto [to, newTo] = there.emplace(ga[i].second, gb[i].second);
        const auto [from, newFrom] = back.emplace(gb[i].second, ga[i].second);
        if (to->second != gb[i].second || from->second != ga[i].second)
            return differAt(ga, gb, i);
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    cad::clearCommandLineText();  // what the reader reports must not pile up
    cad::Database db(false);
    if (cad::readDxf(db, bytes) != cad::ErrorStatus::eOk)
        return 0;
    std::string text, binary;
    if (cad::writeDxf(db, text) != cad::ErrorStatus::eOk)
        fail("a drawing that reads is not written");
    if (cad::writeDxfBinary(db, binary) != cad::ErrorStatus::eOk)
        fail("a drawing that reads is not written in the .dwg groups");
    cad::clearCommandLineText();
    cad::Database fromText(false), fromBinary(false);
    if (cad::readDxf(fromText, text) != cad::ErrorStatus::eOk)
        fail("the DXF written does not read");
    if (cad::readDxfGroups(fromBinary, binary, cad::GroupForm::Records) != cad::ErrorStatus::eOk)
        fail("the .dwg groups written do not read");
    std::string again, viaBinary;
    cad::writeDxf(fromText, again);
    cad::writeDxf(fromBinary, viaBinary);
    if (!sameGroups(text, again))
        fail("the DXF written reads back as another drawing");
    if (!sameGroups(text, viaBinary))
        fail("the .dwg groups written read back as another drawing");

    // The copies. (The drawing copied into is the source read again: what it held is what `text`
    // holds.)
    const Written source = written(text);
    const std::vector<std::string> sources = entitiesOf(db.modelSpaceId());
    cad::Database into(false);
    if (cad::readDxf(into, bytes) != cad::ErrorStatus::eOk)
        fail("a drawing that read once does not read again");
    cad::ObjectId block;
    if (into.insert(block, "FUZZ COPY", &db) == cad::ErrorStatus::eOk) {
        std::string copy;
        if (cad::writeDxf(into, copy) != cad::ErrorStatus::eOk)
            fail("a drawing with a copy inserted is not written");
        checkCopy(copy, source, &source, sources, entitiesOf(block));
    }
    std::vector<cad::ObjectId> all;
    if (cad::ObjectPtr<cad::BlockTableRecord> ms(db.modelSpaceId(), cad::OpenMode::ForRead); ms)
        all = ms->entityIds();
    std::unique_ptr<cad::Database> out;
    if (db.wblock(out, all, db.insbase()) == cad::ErrorStatus::eOk) {
        std::string copy;
        if (cad::writeDxf(*out, copy) != cad::ErrorStatus::eOk)
            fail("a drawing written out is not written");
        checkCopy(copy, source, nullptr, sources, entitiesOf(out->modelSpaceId()));
    }
    cad::clearCommandLineText();
    return 0;
}
