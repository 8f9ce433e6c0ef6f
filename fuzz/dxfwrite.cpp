// The drawing writer: a drawing read from the bytes (as the dxf target reads them) is written as
// DXF and in the host's .dwg groups, and each written form read again and written as DXF must
// give the same groups as the first DXF, handles aside: a handle may be another one, as long as
// each handle of the one is always the same handle of the other. So what the writer writes reads
// back, and reads back as the drawing it was written from. Nothing else may differ, not even the
// values the writer computes ($EXTMIN/$EXTMAX): the drawing read back gives them again. Where two
// differ, the first group that does is shown with the few before it.
#include "fuzzsupport.h"

#include "cad/dxf.h"
#include "cad/editor.h"
#include "cad/files/dxfvalue.h"

#include <cstdio>
#include <map>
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
    return 0;
}
