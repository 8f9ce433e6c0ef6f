// Editor reactors of Lisp (the Visual LISP extensions): vlr-editor-reactor makes one,
// vlr-reaction-set gives it a callback for an event, vlr-remove switches it off. A reactor lives
// in the document that made it; its callbacks get the reactor and a list of the command's name
// when a command starts, ends, is cancelled or fails there.
#include "cad/commands.h"
#include "cad/documents.h"
#include "cad/editor.h"
#include "cad/lisp/lispinterpreter.h"

#include <map>

namespace cad {
namespace {

struct Reactor {
    Document* doc = nullptr;
    LispValue data;
    std::vector<std::pair<const LispSymbol*, LispValue>> reactions;  // event, function
    bool active = true;
};

class Reactors : public EditorReactor, public DocManagerReactor {
public:
    static Reactors& instance()
    {
        static Reactors* r = new Reactors;  // lives as long as the process
        return *r;
    }

    int32_t make(LispValue data)
    {
        m_list[++m_last] = Reactor{curDoc(), std::move(data), {}, true};
        return m_last;
    }
    Reactor* find(int32_t id)
    {
        auto it = m_list.find(id);
        return it == m_list.end() ? nullptr : &it->second;
    }

    void commandWillStart(const QString& name) override { fire(":VLR-COMMANDWILLSTART", name); }
    void commandEnded(const QString& name) override { fire(":VLR-COMMANDENDED", name); }
    void commandCancelled(const QString& name) override { fire(":VLR-COMMANDCANCELLED", name); }
    void commandFailed(const QString& name) override { fire(":VLR-COMMANDFAILED", name); }
    void documentToBeDestroyed(Document* doc) override
    {
        std::erase_if(m_list, [doc](const auto& r) { return r.second.doc == doc; });
    }

private:
    Reactors()
    {
        addEditorReactor(this);
        documentManager().addReactor(this);
    }

    void fire(const char* event, const QString& command)
    {
        const LispSymbol* sym = internSymbol(event);
        Document* doc = curDoc();
        // The callbacks of this event now, in the order the reactors were made; a callback may
        // change the reactors.
        std::vector<std::pair<int32_t, LispValue>> calls;
        for (const auto& [id, r] : m_list)
            if (r.active && r.doc == doc)
                for (const auto& [e, f] : r.reactions)
                    if (e == sym)
                        calls.emplace_back(id, f);
        LispInterpreter& lisp = LispInterpreter::instance();
        for (const auto& call : calls) {
            lisp.run(
                [&] {
                    LispArgs args{LispValue::reactor({call.first, 0}), LispValue::list({LispValue::string(command)})};
                    return lisp.apply(call.second, args);
                },
                nullptr);
        }
    }

    std::map<int32_t, Reactor> m_list;
    int32_t m_last = 0;
};

Reactor& reactorArg(LispInterpreter& lisp, const LispValue& v)
{
    Reactor* r = v.type() == LispValue::Type::Reactor ? Reactors::instance().find(v.words().w0) : nullptr;
    if (!r)
        lisp.typeError("VLR-object", v);
    return *r;
}

LispValue setReaction(LispInterpreter& lisp, Reactor& r, const LispValue& event, const LispValue& function)
{
    const LispSymbol* sym = event.symbolPtr();
    if (!sym)
        lisp.typeError("symbolp", event);
    if (!function.isSymbol() && !function.isFunction() && !isLambdaList(function))
        lisp.typeError("functionp", function);
    auto it = std::find_if(r.reactions.begin(), r.reactions.end(), [sym](const auto& x) { return x.first == sym; });
    if (it != r.reactions.end())
        it->second = function;
    else
        r.reactions.emplace_back(sym, function);
    return function;
}

// (vlr-editor-reactor [data [callbacks]]): callbacks a list of (event . function).
LispValue vlrEditorReactor(LispInterpreter& lisp, LispArgs& a)
{
    Reactors& all = Reactors::instance();
    const int32_t id = all.make(a.empty() ? LispValue() : a[0]);
    if (a.size() > 1) {
        if (!a[1].isList())
            lisp.typeError("listp", a[1]);
        for (const LispValue& pair : a[1].items()) {
            if (!pair.isCons())
                lisp.typeError("consp", pair);
            setReaction(lisp, *all.find(id), pair.car(), pair.cdr());
        }
    }
    return LispValue::reactor({id, 0});
}

LispValue vlrReactionSet(LispInterpreter& lisp, LispArgs& a) { return setReaction(lisp, reactorArg(lisp, a[0]), a[1], a[2]); }

LispValue vlrRemove(LispInterpreter& lisp, LispArgs& a)
{
    Reactor& r = reactorArg(lisp, a[0]);
    if (!r.active)
        return {};
    r.active = false;
    return a[0];
}

const LispBuiltin kReactorBuiltins[] = {
    {"vlr-editor-reactor", 0, 2, vlrEditorReactor},
    {"vlr-reaction-set", 3, 3, vlrReactionSet},
    {"vlr-remove", 1, 1, vlrRemove},
};

}  // namespace

// The reactors start listening when the first one is made: until then no command tells them.
std::span<const LispBuiltin> lispReactorBuiltins() { return kReactorBuiltins; }

}  // namespace cad
