// A module for the Lisp tests that defines its functions as the plug-ins do, at every drawing's
// load message:
//   (lmod-doc args...)   gives its arguments back as a list; undefined at the drawing's unload
//                        message (as a module that undefines per drawing does)
//   (lmod-keep)          gives "kept"; never undefined by the module itself
// and its command LMOD_DEFINE defines (lmod-late), outside any entry message.
#include "cad/commands.h"
#include "cad/lisp.h"
#include "cad/linker.h"

namespace {
cad::LispResult echo(const std::vector<cad::LispValue>& args) { return cad::LispResult::ok(cad::LispValue::list(args)); }
cad::LispResult kept(const std::vector<cad::LispValue>&) { return cad::LispResult::ok(cad::LispValue::string(std::string("kept"))); }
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
        break;
    case cad::kUnloadDwgMsg:
        cad::undefineLispFunction(QStringLiteral("lmod-doc"));
        break;
    default:
        break;
    }
    return cad::kRetOK;
}
