// The host's system variables: a small typed table, and the variables read from the current
// drawing and view.
#include "cad/documents.h"
#include "cad/drawingtext.h"
#include "cad/editor.h"

#include <QDir>
#include <QFileInfo>
#include <map>

namespace cad {
namespace {

// min and max bound only integer values, and setVar checks them.
struct SysVar {
    SysVarValue value;
    int min = 0;  // range of an integer variable
    int max = 0;
};

std::map<QString, SysVar> defaultSysVars()
{
    return {
        {QStringLiteral("ATTREQ"), {1, 0, 1}},
        {QStringLiteral("CMDECHO"), {1, 0, 1}},
        {QStringLiteral("FILEDIA"), {1, 0, 1}},
        {QStringLiteral("ORTHOMODE"), {0, 0, 1}},
        {QStringLiteral("OSMODE"), {0, 0, 16383}},
        {QStringLiteral("ELEVATION"), {0.0}},
        {QStringLiteral("THICKNESS"), {0.0}},
        {QStringLiteral("LASTPOINT"), {SysVarPoint{0, 0, 0}}},
    };
}

std::map<QString, SysVar>& sysVars()
{
    // Built on first use; resetSysVars overwrites it in place.
    static std::map<QString, SysVar> vars = defaultSysVars();
    return vars;
}

SysVarPoint pointOf(const Point3d& p) { return {p.x, p.y, p.z}; }
SysVarPoint pointOf(const Vector3d& v) { return {v.x, v.y, v.z}; }

// Variables that come from the current drawing or the view; read-only except TEXTSIZE.
std::optional<SysVarValue> derivedVar(const QString& name)
{
    const Document* doc = curDoc();
    if (name == u"VIEWDIR")
        return pointOf(Vector3d::kZAxis);  // the views look straight down
    if (name == u"UCSORG")
        return pointOf(currentUcs().origin);
    if (name == u"UCSXDIR")
        return pointOf(currentUcs().xAxis);
    if (name == u"UCSYDIR")
        return pointOf(currentUcs().yAxis);
    if (name == u"DWGNAME")
        return doc ? doc->docTitle() : QString();
    if (name == u"DWGPREFIX") {
        if (doc && doc->isNamed())
            return QFileInfo(doc->fileName()).absolutePath() + u'/';
        return QDir::currentPath() + u'/';
    }
    if (name == u"DWGCODEPAGE")
        return QString::fromStdString(doc ? doc->database()->dwgCodePage() : systemDwgCodePage());
    if (name == u"DBMOD")
        return doc && doc->isModified() ? 1 : 0;
    if (name == u"TEXTSIZE")
        return doc ? doc->database()->textsize() : 2.5;
    return std::nullopt;
}

}  // namespace

// Names are case-insensitive; `value` may be null to test only that the name exists.
int getVar(const QString& name, SysVarValue* value)
{
    const QString key = name.toUpper();
    if (std::optional<SysVarValue> v = derivedVar(key)) {
        if (value)
            *value = *v;
        return RTNORM;
    }
    auto it = sysVars().find(key);
    if (it == sysVars().end())
        return RTERROR;
    if (value)
        *value = it->second.value;
    return RTNORM;
}

int setVar(const QString& name, const SysVarValue& value)
{
    const QString key = name.toUpper();
    SysVarValue v = value;
    // Integers are widened for the real-valued variables, so setVar("ELEVATION", 3) stores 3.0
    // instead of failing the type check.
    if (const int* i = std::get_if<int>(&value))
        if (key == u"TEXTSIZE" || key == u"ELEVATION" || key == u"THICKNESS")
            v = double(*i);
    if (key == u"TEXTSIZE") {
        const double* h = std::get_if<double>(&v);
        Document* doc = curDoc();
        if (!h || *h <= 0 || !doc)
            return RTREJ;
        // Stored in the drawing, not the table, so each document keeps its own text size.
        doc->database()->setTextsize(*h);
        return RTNORM;
    }
    if (derivedVar(key))
        return RTREJ;  // read-only
    auto it = sysVars().find(key);
    if (it == sysVars().end())
        return RTERROR;
    SysVar& var = it->second;
    // The value's type must match the default's type; no conversion beyond the widening above.
    if (var.value.index() != v.index())
        return RTREJ;
    // Example: OSMODE accepts 0–16383, so 16384 is rejected and the old value kept.
    if (const int* i = std::get_if<int>(&v); i && (*i < var.min || *i > var.max))
        return RTREJ;
    var.value = v;
    return RTNORM;
}

int getVarInt(const QString& name, int fallback)
{
    SysVarValue value;
    if (getVar(name, &value) != RTNORM)
        return fallback;
    // A real value is not truncated; it yields the fallback.
    const int* i = std::get_if<int>(&value);
    return i ? *i : fallback;
}

double getVarReal(const QString& name, double fallback)
{
    SysVarValue value;
    if (getVar(name, &value) != RTNORM)
        return fallback;
    if (const double* d = std::get_if<double>(&value))
        return *d;
    // An integer value is accepted and widened.
    if (const int* i = std::get_if<int>(&value))
        return *i;
    return fallback;
}

Point3d getVarPoint(const QString& name)
{
    SysVarValue value;
    if (getVar(name, &value) != RTNORM)
        return {};
    const SysVarPoint* p = std::get_if<SysVarPoint>(&value);
    // A missing variable or a non-point value gives the default Point3d.
    return p ? Point3d((*p)[0], (*p)[1], (*p)[2]) : Point3d();
}

// Restores the table only; TEXTSIZE lives in the drawing and is untouched.
void resetSysVars() { sysVars() = defaultSysVars(); }

// ---- The user coordinate system -----------------------------------------------------------

CoordSystem currentUcs()
{
    const Document* doc = curDoc();
    // Without a document the default CoordSystem is used.
    return doc ? doc->database()->ucs() : CoordSystem{};
}

Matrix3d currentUcsMatrix() { return currentUcs().toWorld(); }

void setCurrentUcs(const CoordSystem& ucs)
{
    // A no-op when no document is open.
    if (Document* doc = curDoc())
        doc->database()->setUcs(ucs);
}

Point3d ucsToWorld(const Point3d& p)
{
    const CoordSystem ucs = currentUcs();
    // The world UCS skips the matrix multiply and returns the point unchanged.
    return ucs.isWorld() ? p : p.transformBy(ucs.toWorld());
}

Point3d worldToUcs(const Point3d& p)
{
    const CoordSystem ucs = currentUcs();
    return ucs.isWorld() ? p : p.transformBy(ucs.fromWorld());
}

}  // namespace cad
