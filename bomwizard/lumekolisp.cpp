#include "lumekolisp.h"

#include "bomwizard/lispgenerator.h"
#include "bomwizard/lumekoapp.h"
#include "cad/ads.h"
#include "cad/editor.h"
#include "cad/linker.h"
#include "ui/translations.h"

#include <QStringList>

namespace {

struct LispFunctionEntry {
    const char* name;
    int (*handler)();
};
// The entry's index is its function code; entry 0 is never registered.
const LispFunctionEntry kFunctions[] = {
    {nullptr, nullptr},
    {"lumeko", LispLumeko},
    {"tvxdatafileread", LispXDataFileRead},
    {"tvloadltype", LispLoadLType},
};
constexpr int kFunctionCount = int(std::size(kFunctions));

// The string arguments in order, up to the first that is not a string.
QStringList StringArgs(const cad::ResBufList& args)
{
    QStringList texts;
    for (const cad::ResBuf& rb : args) {
        if (rb.restype != cad::RTSTR)
            break;
        texts.push_back(rb.text());
    }
    return texts;
}

}  // namespace

int LumekoEntryPoint(int msg, void* appPacket)
{
    switch (msg) {
    case cad::kInitAppMsg:
        cad::unlockApplication(appPacket);
        cad::registerAppMDIAware(appPacket);
        ui::installTranslations(QStringLiteral("TvLumeko"));
        ReadOrdavexPath();
        break;
    case cad::kLoadDwgMsg:
        cad::print(QString::fromLatin1(kLumekoBanner));
        cad::print(QStringLiteral("\n"));
        RegisterLispFunctions();
        break;
    case cad::kUnloadDwgMsg:
        UnregisterLispFunctions();
        break;
    case cad::kInvkSubrMsg:
        DispatchLispFunction();
        break;
    default:
        break;
    }
    return cad::kRetOK;
}

int RegisterLispFunctions()
{
    for (int code = 1; code < kFunctionCount; ++code)
        if (cad::defun(QString::fromLatin1(kFunctions[code].name), code) != cad::RTNORM)
            return cad::RTERROR;
    return cad::RTNORM;
}

int UnregisterLispFunctions()
{
    for (int code = 1; code < kFunctionCount; ++code)
        cad::undef(QString::fromLatin1(kFunctions[code].name), code);
    return cad::RTNORM;
}

int DispatchLispFunction()
{
    cad::retVoid();
    const int code = cad::getFunCode();
    if (code < 1 || code >= kFunctionCount)
        return cad::RTERROR;
    return kFunctions[code].handler() == cad::RTNORM ? cad::RSRSLT : cad::RSERR;
}

int LispLumeko()
{
    // Too few arguments, or a first two that are not texts, say so as the host's own functions
    // do and give Lisp no value. Arguments after the second are ignored: routines and menus may
    // pass more.
    const cad::ResBufList given = cad::getArgs();
    int count = 0;  // the arguments: a list counts once, with what it holds
    int depth = 0;
    for (const cad::ResBuf& rb : given) {
        if (depth == 0)
            ++count;
        if (rb.restype == cad::RTLB)
            ++depth;
        else if (rb.restype == cad::RTLE || rb.restype == cad::RTDOTE)
            --depth;
    }
    const QStringList args = StringArgs(given);
    const char* wrong = count < 2          ? "error: too few arguments\n"
                        : args.size() < 2  ? "error: bad argument type\n"
                                           : nullptr;
    if (wrong) {
        cad::print(QString::fromLatin1(wrong));
        return cad::RTFAIL;
    }
    cad::retInt(RunLumekoWizard(args[0], args[1]) ? 1 : -1);
    return cad::RTNORM;
}

int LispXDataFileRead()
{
    const cad::ResBufList args = cad::getArgs();
    if (args.empty() || args.front().restype != cad::RTSTR)
        return cad::RTNORM;  // no value
    cad::ResBufList list;
    for (const QString& text : ReadXDataRecord(args.front().text())) {
        list.push_back(cad::ResBuf::code(cad::RTLB));
        list.push_back(cad::ResBuf::shortInt(1000));
        list.push_back(cad::ResBuf::string(text));
        list.push_back(cad::ResBuf::code(cad::RTDOTE));
    }
    cad::retList(list);
    return cad::RTNORM;
}

int LispLoadLType()
{
    const QStringList args = StringArgs(cad::getArgs());
    cad::retInt(args.size() >= 2 && LoadLinetypeInAllDrawings(args[0], args[1]) ? 1 : -1);
    return cad::RTNORM;
}
