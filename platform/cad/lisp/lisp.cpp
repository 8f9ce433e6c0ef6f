// The host's Lisp services: evaluating texts, the command line's evaluator, and the functions
// that modules define and invoke.
#include "cad/lisp.h"

#include "cad/documents.h"
#include "cad/editor.h"
#include "cad/linker.h"
#include "cad/lisp/lispinterpreter.h"

#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>

namespace cad {

int evaluateLisp(const QString& text, LispValue* result)
{
    LispInterpreter& lisp = LispInterpreter::instance();
    const std::string bytes = text.toStdString();
    return lisp.run([&] { return lisp.evalText(bytes); }, result);
}

bool evaluateCommandLineLisp(const QString& text)
{
    LispValue value;
    if (evaluateLisp(text, &value) == RTNORM && !value.isNoValue())
        print(QStringLiteral("\n") + value.print(true));
    return true;
}

// ---- Functions defined by modules ---------------------------------------------------------

namespace {
// Every function a module defined that still exists somewhere, so that unloading the module can
// disarm even the copies that Lisp variables hold.
std::vector<std::weak_ptr<LispExternal>>& externals()
{
    static std::vector<std::weak_ptr<LispExternal>> list;
    return list;
}

// The module a function's code lies in: the module whose entry point is running, else, for a
// plain function, the loaded module that holds it.
QString moduleOf(const LispFunction& function)
{
    QString module = runningModule();
    if (!module.isEmpty())
        return module;
    using Plain = LispResult (*)(const std::vector<LispValue>&);
    Dl_info info;
    if (const Plain* f = function.target<Plain>(); f && dladdr(reinterpret_cast<const void*>(*f), &info) && info.dli_fname) {
        const QString file = QFileInfo(QFile::decodeName(info.dli_fname)).canonicalFilePath();
        if (loadedModules().contains(file))
            return file;
    }
    return {};
}

bool isValidFunctionName(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (QChar c : name)
        if (c.isSpace() || c.category() == QChar::Other_Control || c == u'(' || c == u')' || c == u'"' || c == u'\''
            || c == u';')
            return false;
    return true;
}
}  // namespace

int defineLispFunction(const QString& name, LispFunction function)
{
    if (!isValidFunctionName(name) || !function)
        return RTERROR;
    const LispSymbol* sym = internSymbol(name.toStdString());
    auto ext = std::make_shared<LispExternal>();
    ext->name = sym->name;
    ext->module = moduleOf(function);
    ext->callback = std::move(function);
    auto& list = externals();
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& w) { return w.expired(); }), list.end());
    list.push_back(ext);

    auto f = std::make_shared<LispFunctionObject>();
    f->kind = LispFunctionObject::Kind::External;
    f->name = sym->name;
    f->external = std::move(ext);
    LispInterpreter::instance().namespaceOf(curDoc())->values[sym] = LispValue::function(std::move(f));
    return RTNORM;
}

int undefineLispFunction(const QString& name)
{
    if (!isValidFunctionName(name))
        return RTERROR;
    LispNamespace& ns = *LispInterpreter::instance().namespaceOf(curDoc());
    auto it = ns.values.find(internSymbol(name.toStdString()));
    if (it == ns.values.end() || it->second.type() != LispValue::Type::ExternalSubr)
        return RTERROR;
    ns.values.erase(it);
    return RTNORM;
}

int invokeLisp(const QString& name, const std::vector<LispValue>& args, LispValue* result)
{
    if (result)
        *result = {};
    if (!isValidFunctionName(name))
        return RTERROR;
    LispInterpreter& lisp = LispInterpreter::instance();
    const LispSymbol* sym = internSymbol(name.toStdString());
    bool undefined = false;
    const int rc = lisp.run(
        [&] {
            const LispValue f = lisp.value(sym);
            if (!f.isFunction() && !isLambdaList(f)) {
                undefined = true;  // the host fails it without a word
                return LispValue();
            }
            LispArgs a = args;
            return lisp.apply(f, a);
        },
        result);
    return undefined ? RTERROR : rc;
}

void undefineModuleLispFunctions(const QString& modulePath)
{
    if (modulePath.isEmpty())
        return;
    auto& list = externals();
    for (const auto& w : list)
        if (const auto ext = w.lock(); ext && ext->module == modulePath)
            ext->callback = nullptr;  // its code goes with the module
    // The names go; a copy that another variable holds stays, disarmed: calling it fails.
    LispInterpreter::instance().forEachNamespace([&](LispNamespace& ns) {
        for (auto it = ns.values.begin(); it != ns.values.end();) {
            const auto& f = it->second.functionPtr();
            if (f && f->external && f->external->module == modulePath && it->first->name == f->external->name)
                it = ns.values.erase(it);
            else
                ++it;
        }
    });
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& w) { return w.expired(); }), list.end());
}

}  // namespace cad
