// The BOM data of an entity, read by its two readers: the scan's reader, in place from the packed
// extended data (a reader kept from input to input and a new one), and the parser of the list of
// items. Both must give the same record, and the packed data's items, read in place, the same as
// its list. The first byte chooses the drawing's code page (950, 936, 1252 or UTF-8); then item
// after item: a byte choosing the group code, then the value (an application's name as a byte
// choosing one of those the drawings register, another string as a piece, a real in 8 bytes, an
// integer in 4, a point in 24).
#include "fuzzsupport.h"

#include "bar/drawing/bomxdata.h"

#include "cad/drawingtext.h"
#include "cad/entities.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

const char* const kApplications[] = {"VANTREL", "vantrel", "OTHER", "VANTREL2", "\xe9\x96\xa5"};

struct Drawing {
    std::unique_ptr<cad::Database> db;
    cad::ObjectId line;
};

Drawing MakeDrawing(const char* codePage, const char* version)
{
    Drawing d{std::make_unique<cad::Database>(), {}};
    d.db->setDwgCodePage(codePage);
    d.db->setDxfVersion(version);
    for (const char* name : kApplications)
        d.db->registerApplication(name);
    cad::ObjectPtr<cad::BlockTableRecord> space(d.db->modelSpaceId(), cad::OpenMode::ForWrite);
    std::unique_ptr<cad::Entity> line = std::make_unique<cad::Line>(cad::Point3d(0, 0, 0), cad::Point3d(1, 0, 0));
    cad::Entity* appended = line.get();
    if (space->appendAcDbEntity(d.line, line) != cad::Es::eOk)
        std::abort();
    appended->close();
    return d;
}

cad::XData ItemsOf(fuzz::Reader& input, int codePage)
{
    static const int codes[] = {1000, 1001, 1002, 1003, 1004, 1005, 1010, 1011, 1040, 1041, 1070, 1071};
    cad::XData items;
    while (!input.atEnd() && items.size() < 256) {
        const int code = codes[input.byte() % std::size(codes)];
        if (code == 1001) {
            items.emplace_back(code, cad::bytesOfText(codePage, kApplications[input.byte() % std::size(kApplications)]));
            continue;
        }
        switch (cad::XDataItem::kindOf(code)) {
        case cad::XDataItem::Kind::String: items.emplace_back(code, input.piece().toStdString()); break;
        case cad::XDataItem::Kind::Real: items.emplace_back(code, input.real()); break;
        case cad::XDataItem::Kind::Integer: items.emplace_back(code, int32_t(input.u32())); break;
        case cad::XDataItem::Kind::Point: {
            const double x = input.real(), y = input.real(), z = input.real();
            items.emplace_back(code, cad::Point3d(x, y, z));
            break;
        }
        }
    }
    return items;
}

bool Same(const BomXData& a, const BomXData& b)
{
    if (a.id != b.id || a.name != b.name || a.memo != b.memo || a.further != b.further
        || a.children.size() != b.children.size())
        return false;
    for (size_t i = 0; i < a.children.size(); ++i)
        if (!Same(*a.children[i], *b.children[i]))
            return false;
    return true;
}

void MustHold(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "BOM data: %s\n", what);
        std::abort();
    }
}

// Items alike, reals by their bits (a NaN is no number, but the same bits are the same item).
bool SameItems(const cad::XData& a, const cad::XData& b)
{
    const auto bits = [](const cad::XDataItem& item) {
        std::string out = std::to_string(item.code) + ':' + std::to_string(item.value.index()) + ':';
        std::visit([&](const auto& v) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                out += v;
            else
                out.append(reinterpret_cast<const char*>(&v), sizeof v);
        }, item.value);
        return out;
    };
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (bits(a[i]) != bits(b[i]))
            return false;
    return true;
}

// The items of a part read in place, as a list.
cad::XData InPlace(cad::XDataPart part)
{
    cad::XData items;
    cad::XDataItemView item;
    while (part.next(item)) {
        if (const std::string_view* bytes = item.bytes())
            items.emplace_back(item.code, std::string(*bytes));
        else
            std::visit([&](const auto& v) {
                if constexpr (!std::is_same_v<std::decay_t<decltype(v)>, std::string_view>)
                    items.emplace_back(item.code, v);
            }, item.value);
    }
    return items;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Kept to the end of the process, as the host keeps its drawings.
    static Drawing* drawings = new Drawing[4]{MakeDrawing("ANSI_950", "AC1015"), MakeDrawing("ANSI_936", "AC1015"),
                                              MakeDrawing("ANSI_1252", "AC1015"), MakeDrawing("ANSI_1252", "AC1032")};
    static BomXDataReader& kept = *new BomXDataReader;
    fuzz::Reader input(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    Drawing& drawing = drawings[input.byte() % 4];
    const int codePage = cad::textCodePage(drawing.db.get());
    const cad::XData items = ItemsOf(input, codePage);

    cad::ObjectPtr<cad::Entity> line(drawing.line, cad::OpenMode::ForWrite);
    // Each input starts from a line without data.
    for (const cad::XDataItem& item : line->xDataBytes())
        if (item.code == 1001)
            line->setXDataBytes({{1001, *item.string()}});
    line->setXDataBytes(items);
    line->downgradeOpen();

    // The packed data read in place, part by part, is its list.
    for (const cad::XDataItem& item : line->xDataBytes())
        if (item.code == 1001)
            MustHold(SameItems(InPlace(line->xDataBytesPart(*item.string())), line->xDataBytes(*item.string())),
                     "a part read in place differs from its list");

    const cad::XData list = line->xData(kBomApplication);
    BomXData parsed;
    ParseBomXData(list, parsed);
    BomXDataReader fresh;
    const BomXData* read = fresh.Read(*line);
    const BomXData* again = kept.Read(*line);
    BomXData whole;
    const bool found = ReadEntityBomXData(*line, whole);
    MustHold((read != nullptr) == !list.empty() && (again != nullptr) == !list.empty() && found == !list.empty(),
             "the readers disagree whether there is data");
    if (read) {
        MustHold(Same(*read, parsed), "the scan's reader differs from the parser");
        MustHold(Same(*again, parsed), "a kept reader differs from the parser");
        MustHold(Same(whole, parsed), "the entity's reader differs from the parser");
    }
    return 0;
}
