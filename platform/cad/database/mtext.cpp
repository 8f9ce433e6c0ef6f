/*
 * MText's setters, the plain text of its contents, and its laid-out size and placement. The
 * contents are bytes of bytesCodePage with format codes; walkPlainLines strips them into
 * paragraphs, and laidOutSize measures the widest paragraph and their number, remembering the last
 * long text per thread. upperLeftToWorld turns the attachment point into a frame at the top left,
 * which textToWorld, getGeomExtents and explode all build on. The rotation is held as m_direction,
 * a unit vector in the normal's plane.
 */
#include "cad/database/databaseaccess.h"
#include "cad/database/longtextmemo.h"
#include "cad/drawingtext.h"
#include "cad/database/bytewords.h"
#include "cad/entities.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace cad {

// Setters that only check write access and assign, with no check of the value.
#define CAD_MTEXT_SETTER(Name, Type, member)       \
    ErrorStatus MText::Name(Type v)                \
    {                                              \
        if (ErrorStatus es = assertWriteEnabled(); \
            es != ErrorStatus::eOk)                \
            return es;                             \
        member = v;                                \
        return ErrorStatus::eOk;                   \
    }
CAD_MTEXT_SETTER(setLocation, const Point3d&, m_location)
CAD_MTEXT_SETTER(setTextStyleBytes, const std::string&, m_style)
#undef CAD_MTEXT_SETTER

ErrorStatus MText::setContentsBytes(std::string s)
{
    return setMember(m_contents, std::move(s));
}

ErrorStatus MText::setNormal(const Vector3d& n)
{
    if (n.isZeroLength())
        return ErrorStatus::eInvalidInput;
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    // The rotation is read before the normal changes, so the direction is rebuilt at the same
    // angle in the new plane.
    const double r = rotation();
    m_normal = n.normal();
    m_direction = Vector3d(std::cos(r), std::sin(r), 0).transformBy(Matrix3d::planeToWorld(m_normal));
    return ErrorStatus::eOk;
}

ErrorStatus MText::setDirection(const Vector3d& d)
{
    // Only the part in the plane of the normal counts.
    const Vector3d inPlane = d.inPlaneOf(m_normal);
    if (inPlane.isZeroLength())
        return ErrorStatus::eInvalidInput;
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_direction = inPlane.normal();
    return ErrorStatus::eOk;
}

// The angle from the normal's OCS X axis to the direction, measured about the normal.
double MText::rotation() const { return ocsXAxis(m_normal).angleTo(m_direction, m_normal); }

ErrorStatus MText::setRotation(double r)
{
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_direction = Vector3d(std::cos(r), std::sin(r), 0).transformBy(Matrix3d::planeToWorld(m_normal));
    return ErrorStatus::eOk;
}

ErrorStatus MText::setWidth(double w)
{
    // Negative widths fail; 0 is taken.
    if (w < 0)
        return ErrorStatus::eInvalidInput;
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_width = w;
    return ErrorStatus::eOk;
}

ErrorStatus MText::setTextHeight(double h)
{
    // Written as !(h > 0) so NaN fails too.
    if (!(h > 0))
        return ErrorStatus::eInvalidInput;
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_height = h;
    return ErrorStatus::eOk;
}

ErrorStatus MText::setAttachment(Attachment a)
{
    if (a < TopLeft || a > BottomRight)
        return ErrorStatus::eInvalidInput;
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_attachment = a;
    return ErrorStatus::eOk;
}

ErrorStatus MText::setDrawingDirection(int d)
{
    // Stored in 16 bits: a value outside that range fails rather than being cut.
    if (d < std::numeric_limits<int16_t>::min() || d > std::numeric_limits<int16_t>::max())
        return ErrorStatus::eInvalidInput;
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_drawingDirection = int16_t(d);
    return ErrorStatus::eOk;
}

// The database's text style bytes, recoded from its code page into this entity's.
void MText::setTextDefaults(const Database& db) { m_style = recodeText(db.textstyleBytes(), textCodePage(&db), bytesCodePage()); }

void MText::recodeTexts(int from, int to)
{
    Entity::recodeTexts(from, to);
    recodeEach(from, to, m_contents, m_style);
}

namespace {

// A byte that is a character of its own and no format code or line break.
bool plainByte(char c)
{
    return static_cast<unsigned char>(c) < 0x80 && c != '\\' && c != '{' && c != '}' && c != '\n';
}

// Where the run of plain bytes from i on ends (the first byte that is not one, or the end): eight
// bytes at a time, each looked at for the high bit and for the four bytes that mean more.
size_t plainRunEnd(const std::string& s, size_t i)
{
    using namespace bytewords;
    return runEnd(
        s, i,
        [](uint64_t w) {
            return (w & kHigh) | equalBytes(w, '\\') | equalBytes(w, '{') | equalBytes(w, '}') | equalBytes(w, '\n');
        },
        plainByte);
}

// Gives each paragraph of contents as plain text (format codes removed) to `line`, one after the
// other in one buffer: a text of millions of paragraphs is measured without a string for each.
template <class Line>
void walkPlainLines(const std::string& s, int codePage, Line&& line)
{
    std::string cur;
    size_t i = 0;
    auto skipTo = [&](char c) {
        const size_t e = s.find(c, i);
        i = e == std::string::npos ? s.size() : e + 1;
    };
    while (i < s.size()) {
        // A double-byte character (whose second byte may look like a backslash or a brace) and
        // an escape sequence go whole.
        if (const size_t n = textCharacterLength(s, i, codePage); n > 1) {
            cur.append(s, i, n);
            i += n;
            continue;
        }
        const char c = s[i];
        // A backslash as the last byte fails this test and is kept as text by the last branch.
        if (c == '\\' && i + 1 < s.size()) {
            const char d = s[i + 1];
            switch (d) {
            // \P is a paragraph break.
            case 'P':
                line(cur);
                cur.clear();
                i += 2;
                break;
            case '\\':
            case '{':
            case '}':
                cur += d;
                i += 2;
                break;
            case '~':
                cur += ' ';
                i += 2;
                break;
            // Codes of two bytes with no argument are dropped.
            case 'L': case 'l': case 'O': case 'o': case 'K': case 'k': case 'N':
                i += 2;
                break;
            case 'S': {
                // Stacked text a^b, a/b or a#b shows as a/b.
                i += 2;
                const size_t e = s.find(';', i);
                std::string st = s.substr(i, e == std::string::npos ? std::string::npos : e - i);
                // Stepping by whole characters keeps a double-byte character's second byte from
                // being turned into '/'. Example: \S1#2; gives 1/2.
                for (size_t k = 0; k < st.size(); k += std::max<size_t>(1, textCharacterLength(st, k, codePage)))
                    if (st[k] == '^' || st[k] == '#')
                        st[k] = '/';
                cur += st;
                i = e == std::string::npos ? s.size() : e + 1;
                break;
            }
            // Codes with an argument are dropped through their ';', as \H2.5x; is; without a ';',
            // the rest of the text goes.
            case 'f': case 'F': case 'H': case 'h': case 'C': case 'c': case 'T': case 'Q': case 'W': case 'A':
            case 'p':
                i += 2;
                skipTo(';');
                break;
            // An unknown code stays as its two bytes.
            default:
                cur += c;
                cur += d;
                i += 2;
                break;
            }
        } else if (c == '{' || c == '}') {
            ++i;
        } else if (c == '\n') {
            line(cur);
            cur.clear();
            ++i;
        } else {
            // The ASCII characters up to the next one that means more, at once.
            const size_t end = plainRunEnd(s, i + 1);
            cur.append(s, i, end - i);
            i = end;
        }
    }
    // The last paragraph goes even when empty, so an empty text gives one line and rows is never
    // 0.
    line(cur);
}

// The laid-out width and height (MText::actualWidth and actualHeight), in one walk.
struct Size {
    double width, height;
};
Size laidOutSize(const std::string& contents, int codePage, double height)
{
    struct Lines {
        double widest = 0;  // in heights
        size_t rows = 0;
    };
    // One memo per thread, holding only the last long text: two long texts taken in turn are
    // walked each time.
    thread_local detail::LongTextMemo<Lines> laidOut;
    const Lines lines = laidOut(contents, codePage, [&] {
        Lines found;
        walkPlainLines(contents, codePage, [&](const std::string& l) {
            found.widest = std::max(found.widest, textWidthInHeights(codePage, l));
            ++found.rows;
        });
        return found;
    });
    // Lines stand 5/3 of the height apart: 3 rows at height 2 give 2 × (1 + 2 × 5/3) ≈ 8.67.
    return {lines.widest * height, height * (1 + (lines.rows - 1) * 5.0 / 3.0)};
}

// MText::textToWorld of a text of that size.
Matrix3d upperLeftToWorld(const MText& t, const Size& size)
{
    const Vector3d x = t.direction(), y = t.normal().crossProduct(t.direction()).normal();
    // col 0, 1, 2 goes left, centre, right and row top, middle, bottom; attachment 5 gives col 1,
    // row 1, so the top left lies half the width back and half the height up.
    const int col = (t.attachment() - 1) % 3, row = (t.attachment() - 1) / 3;
    const Point3d topLeft = t.location() - x * (size.width * col / 2.0) + y * (size.height * row / 2.0);
    // The text runs along +x and down -y from this origin.
    return Matrix3d::coordSystem(topLeft, x, y, t.normal());
}

}  // namespace

std::vector<std::string> MText::plainLines() const
{
    std::vector<std::string> lines;
    walkPlainLines(m_contents, bytesCodePage(), [&](const std::string& l) { lines.push_back(l); });
    return lines;
}

void MText::forEachPlainLine(const std::function<void(const std::string&)>& line) const
{
    walkPlainLines(m_contents, bytesCodePage(), line);
}

double MText::actualWidth() const { return laidOutSize(m_contents, bytesCodePage(), m_height).width; }

double MText::actualHeight() const { return laidOutSize(m_contents, bytesCodePage(), m_height).height; }

Matrix3d MText::textToWorld() const
{
    // At the top left the text's size moves nothing: a long text is not measured for it.
    return upperLeftToWorld(*this,
                            m_attachment == TopLeft ? Size{0, 0} : laidOutSize(m_contents, bytesCodePage(), m_height));
}

ErrorStatus MText::getGeomExtents(Extents3d& ext) const
{
    ext = {};
    const Size size = laidOutSize(m_contents, bytesCodePage(), m_height);
    const Matrix3d t = upperLeftToWorld(*this, size);
    const double w = size.width, h = size.height;
    // The box's corners in the text's frame, where it hangs below the top left.
    for (const Point3d& p : {Point3d(0, 0), Point3d(w, 0), Point3d(w, -h), Point3d(0, -h)})
        ext.addPoint(p.transformBy(t));
    return ErrorStatus::eOk;
}

ErrorStatus MText::transformBy(const Matrix3d& m)
{
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    const Vector3d x = m_direction.transformBy(m);
    const Vector3d y = m_normal.crossProduct(m_direction).transformBy(m);
    // Only the part of the new y square to x counts, so a shear keeps the axes square; its length
    // scales the height, as x's does the width.
    const Vector3d yPerp = y - x.normal() * y.dotProduct(x.normal());
    // Checked before anything changes, so a failure leaves the text as it was.
    if (x.isZeroLength() || yPerp.isZeroLength())
        return ErrorStatus::eDegenerateGeometry;
    m_location = m_location.transformBy(m);
    // The normal comes from the two carried axes, so a mirror turns it over.
    m_normal = x.crossProduct(yPerp).normal();
    m_direction = x.normal();
    m_height *= yPerp.length();
    m_width *= x.length();
    return ErrorStatus::eOk;
}

ErrorStatus MText::explode(std::vector<std::unique_ptr<Entity>>& out) const
{
    const std::vector<std::string> lines = plainLines();
    const Size size = laidOutSize(m_contents, bytesCodePage(), m_height);
    const Matrix3d t = upperLeftToWorld(*this, size);
    const double w = size.width;
    const int col = (m_attachment - 1) % 3;
    for (size_t k = 0; k < lines.size(); ++k) {
        // An empty line makes no Text but still takes its row.
        if (lines[k].empty())
            continue;
        const double lw = textWidthInHeights(bytesCodePage(), lines[k]) * m_height;
        // Each line is shifted by its share of the spare width: half at centre, all of it at
        // right.
        const double x = (w - lw) * col / 2.0;
        const double y = -(m_height + k * m_height * 5.0 / 3.0);
        auto text = std::make_unique<Text>(Point3d(x, y).transformBy(t), std::string(), m_height, rotation());
        // The Text gets the MText's code page ahead of its bytes.
        DatabaseAccess::setLooseCodePage(*text, bytesCodePage());
        text->setTextStringBytes(lines[k]);
        text->setNormal(m_normal);
        text->setTextStyleBytes(m_style);
        text->setPropertiesFrom(*this);
        out.push_back(std::move(text));
    }
    return ErrorStatus::eOk;
}

}  // namespace cad
