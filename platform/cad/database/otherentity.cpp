#include "cad/database/dxfformat.h"
#include "cad/drawingtext.h"
#include "cad/entities.h"

namespace cad {

ErrorStatus OtherEntity::getGeomExtents(Extents3d& ext) const
{
    // Points are groups 10 to 18, their Y 10 codes later and their Z 20 codes later.
    ext = {};
    const auto number = [](const std::string& s) { return dxf::toDouble(s); };
    for (size_t i = 0; i < m_groups.size(); ++i) {
        const int code = m_groups[i].first;
        if (code < 10 || code > 18 || i + 1 >= m_groups.size() || m_groups[i + 1].first != code + 10)
            continue;
        Point3d p(number(m_groups[i].second), number(m_groups[i + 1].second), 0);
        if (i + 2 < m_groups.size() && m_groups[i + 2].first == code + 20)
            p.z = number(m_groups[i + 2].second);
        ext.addPoint(p);
    }
    return ext.isValid() ? ErrorStatus::eOk : ErrorStatus::eInvalidInput;
}

ErrorStatus OtherEntity::transformBy(const Matrix3d&)
{
    return ErrorStatus::eNotApplicable;
}

namespace {

// Groups that hold texts of the drawing's code page (the rest are numbers, handles and hex).
bool isTextGroup(int code)
{
    return (code >= 1 && code <= 9) || (code >= 300 && code <= 309) || (code >= 410 && code <= 419) ||
           (code >= 430 && code <= 439) || (code >= 470 && code <= 479) || code == 999;
}

}  // namespace

void OtherEntity::recodeTexts(int from, int to)
{
    Entity::recodeTexts(from, to);
    for (auto& [code, value] : m_groups)
        if (isTextGroup(code))
            value = recodeText(value, from, to);
}

}  // namespace cad
