// A module for the Lisp tests that defines its functions as the plug-ins do, at every drawing's
// load message:
//   (lmod-doc args...)   gives its arguments back as a list; undefined at the drawing's unload
//                        message (as a module that undefines per drawing does)
//   (lmod-keep)          gives "kept"; never undefined by the module itself
// and its command LMOD_DEFINE defines (lmod-late), outside any entry message. By function code,
// as the plug-ins' function tables do:
//   (lmod-code args...)  gives back (code args...) built as a result list
//   (lmod-void)          sets no result;  (lmod-fails) answers an error
//   (lmod-undef name)    undefines the function name (answers T when it was defined)
#include "cad/ads.h"
#include "cad/commands.h"
#include "cad/lisp.h"
#include "cad/linker.h"

namespace {
cad::LispResult echo(const std::vector<cad::LispValue>& args) { return cad::LispResult::ok(cad::LispValue::list(args)); }
cad::LispResult kept(const std::vector<cad::LispValue>&) { return cad::LispResult::ok(cad::LispValue::string(std::string("kept"))); }

const char* const kCoded[] = {"lmod-code", "lmod-void", "lmod-fails", "lmod-undef"};

int invoke()
{
    const int code = cad::getFunCode();
    const cad::ResBufList args = cad::getArgs();
    switch (code) {
    case 0: {
        cad::ResBufList out{cad::ResBuf::shortInt(code)};
        out.insert(out.end(), args.begin(), args.end());
        cad::retList(out);
        return cad::RSRSLT;
    }
    case 1: cad::retVoid(); return cad::RSRSLT;
    case 3:
        if (args.size() == 1 && args[0].restype == cad::RTSTR) {
            const QString name = args[0].text();
            for (int c = 0; c < int(std::size(kCoded)); ++c)
                if (name == QLatin1String(kCoded[c])) {
                    cad::undef(name, c) == cad::RTNORM ? cad::retT() : cad::retNil();
                    return cad::RSRSLT;
                }
        }
        cad::retNil();
        return cad::RSRSLT;
    default: return cad::RSERR;
    }
}
}  // namespace

extern "C" __attribute__((visibility("default"))) int acrxEntryPoint(int msg, void* appPacket)
{
    switch (msg) {
    case cad::kInitAppMsg:
        cad::unlockApplication(appPacket);
        cad::commandStack().addCommand(QStringLiteral("LMOD"), QStringLiteral("LMOD_DEFINE"), QString(), cad::CMD_MODAL,
                                       [] { cad::defineLispFunction(QStringLiteral("lmod-late"), kept); });
        break;
    case cad::kUnloadAppMsg:
        cad::commandStack().removeGroup(QStringLiteral("LMOD"));
        break;
    case cad::kLoadDwgMsg:
        cad::defineLispFunction(QStringLiteral("lmod-doc"), echo);
        cad::defineLispFunction(QStringLiteral("lmod-keep"), kept);
        for (int c = 0; c < int(std::size(kCoded)); ++c)
            cad::defun(QLatin1String(kCoded[c]), c);
        break;
    case cad::kInvkSubrMsg:
        return invoke();
    case cad::kUnloadDwgMsg:
        cad::undefineLispFunction(QStringLiteral("lmod-doc"));
        break;
    default:
        break;
    }
    return cad::kRetOK;
}
