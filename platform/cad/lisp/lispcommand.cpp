// The Lisp `command` function and the sessions that run host commands for it.
#include "cad/commands.h"
#include "cad/editor/promptcore.h"
#include "cad/lisp/lispcommandsession.h"

namespace cad {

namespace {
// The session whose command coroutine is being resumed; the input stream's Supplier asks it for
// answers.
LispCommandSession* g_owner = nullptr;
}  // namespace

LispCommandSession* LispCommandSession::promptOwner() { return g_owner; }

// Clears the owner for the guard's lifetime and restores it afterwards, so prompts of a nested
// evaluation go to the normal input.
LispCommandSession::NoOwner::NoOwner() : m_saved(std::exchange(g_owner, nullptr)) {}
LispCommandSession::NoOwner::~NoOwner() { g_owner = m_saved; }

LispCommandSession::~LispCommandSession()
{
    // A command still running is cancelled and driven to its end before its coroutine is
    // destroyed.
    if (m_command)
        finish(true);
}

void LispCommandSession::resumeCommand()
{
    // The owner is this session only while the command runs, and the previous one is restored
    // afterwards, so nested sessions hand prompts back correctly. With CMDECHO at 0, prompts are
    // quiet; an unset variable counts as 1.
    LispCommandSession* saved = std::exchange(g_owner, this);
    {
        const detail::QuietPrompts quiet(getVarInt(QStringLiteral("CMDECHO"), 1) == 0);
        m_command->resume();
    }
    g_owner = saved;
    // Once the command has ended, pause and cancel state are cleared so the next answer starts a
    // fresh command.
    if (m_command->finished()) {
        m_command.reset();
        m_pausePending = false;
        m_cancelling = false;
    }
}

void LispCommandSession::pump()
{
    // Alternates between resuming the running command and starting a new one named by the next
    // answer. For "LINE", "0,0", "1,1", "", the first answer starts LINE and the command's prompts
    // take the rest through supply.
    for (;;) {
        if (m_command) {
            resumeCommand();
            // A command that still exists after a resume has yielded for lack of answers; one that
            // finished lets the loop start the next command.
            if (m_command || m_userCancelled)
                return;  // the command waits for more answers, or the person cancelled
            continue;
        }
        if (m_answers.empty())
            return;
        const Answer a = m_answers.front();
        m_answers.pop_front();
        // A cancel or an empty answer with no command running does nothing.
        if (a.kind != Answer::Kind::Text || a.text.isEmpty())
            continue;
        const QString name = a.text;
        m_command = std::make_unique<Coroutine>([name] { commandProcessor().runCommand(name); });
    }
}

void LispCommandSession::command(LispInterpreter& lisp, const LispArgs& args)
{
    // All arguments are converted before any are queued, so a type error leaves the queue
    // untouched.
    std::vector<Answer> answers;
    for (const LispValue& v : args) {
        switch (v.type()) {
        case LispValue::Type::Nil:
            break;  // no answer
        case LispValue::Type::Integer:
            answers.push_back({Answer::Kind::Text, QString::number(v.toInt())});
            break;
        case LispValue::Type::Real:
            answers.push_back({Answer::Kind::Text, QString::fromStdString(formatShortestReal(v.toReal()))});
            break;
        case LispValue::Type::String:
            // A string of a single backslash is PAUSE.
            if (v.bytes() == "\\")  // PAUSE
                answers.push_back({Answer::Kind::Pause, {}});
            else
                answers.push_back({Answer::Kind::Text, v.toQString()});
            break;
        case LispValue::Type::List: {
            // A list that is not a point is a type error; a point is written as "x,y" or "x,y,z",
            // so (1.5 2) becomes "1.5,2".
            if (!isPointValue(v))
                lisp.typeError("pointp", v);
            const LispPoint p = pointArg(lisp, v);
            QString text = QString::fromStdString(formatShortestReal(p.x) + ',' + formatShortestReal(p.y));
            if (p.is3d)
                text += u',' + QString::fromStdString(formatShortestReal(p.z));
            answers.push_back({Answer::Kind::Text, text});
            break;
        }
        default:
            // Entity names and selection sets answer object prompts, which come with the drawing
            // services.
            lisp.typeError("command", v);
        }
    }
    // A cancel with no command running is skipped by pump; with one running, supply returns it as
    // a cancelled entry.
    if (args.empty())
        answers.push_back({Answer::Kind::Cancel, {}});  // (command) cancels the running command
    m_answers.insert(m_answers.end(), answers.begin(), answers.end());
    pump();
    // After the person cancelled, the queued answers are dropped and the Lisp call fails.
    if (m_userCancelled) {
        m_userCancelled = false;
        m_answers.clear();
        lisp.cancelled();
    }
}

void LispCommandSession::finish(bool cancel)
{
    // With m_lispRunning false, supply stops yielding, so the prompts of a leftover command read
    // the normal input until it ends.
    m_lispRunning = false;
    m_userCancelled = false;
    if (cancel) {
        m_answers.clear();
        // m_cancelling is set only when a command exists; the loop then drives it to its end, with
        // every prompt cancelled.
        m_cancelling = m_command != nullptr;
    }
    while (m_command)
        resumeCommand();
    m_answers.clear();
}

std::optional<InputStream::Entry> LispCommandSession::supply()
{
    for (;;) {
        // Checked in order: cancelling, then a pending pause, then queued answers, then waiting
        // for the Lisp.
        if (m_cancelling)
            return InputStream::Entry{true, false, {}, InputStream::Source::Program};
        if (m_pausePending)
            return std::nullopt;
        if (!m_answers.empty()) {
            const Answer a = m_answers.front();
            m_answers.pop_front();
            switch (a.kind) {
            case Answer::Kind::Pause:
                m_pausePending = true;
                return std::nullopt;
            case Answer::Kind::Cancel:
                return InputStream::Entry{true, false, {}, InputStream::Source::Program};
            case Answer::Kind::Text:
                return InputStream::Entry{false, false, a.text, InputStream::Source::Program};
            }
        }
        // When the Lisp has ended, or when this runs outside the session's own command coroutine,
        // the prompt falls back to the normal input.
        if (!m_lispRunning || Coroutine::current() != m_command.get())
            return std::nullopt;
        // Control returns to resumeCommand inside pump; because m_command is still set, pump
        // returns to the Lisp.
        Coroutine::yield();  // back to the Lisp: it gives more answers or ends
    }
}

void LispCommandSession::took(const InputStream::Entry& entry)
{
    // Any entry taken, whatever its source, ends a pending pause.
    m_pausePending = false;
    if (entry.cancelled && m_lispRunning) {
        // The person cancelled: the command and then the Lisp are cancelled.
        m_cancelling = true;
        m_userCancelled = true;
    }
}

// ---- The answer supplier of the input stream ------------------------------------------------

namespace {
// Forwards to the current prompt owner; with none, prompts read the normal input.
class Supplier : public InputStream::AnswerSupplier {
public:
    std::optional<InputStream::Entry> supply(InputStream::Mode) override
    {
        LispCommandSession* s = LispCommandSession::promptOwner();
        return s ? s->supply() : std::nullopt;
    }
    void took(const InputStream::Entry& entry) override
    {
        if (LispCommandSession* s = LispCommandSession::promptOwner())
            s->took(entry);
    }
};
}  // namespace

void installLispAnswerSupplier()
{
    // A single supplier lives for the whole program.
    static Supplier supplier;
    inputStream().setAnswerSupplier(&supplier);
}

// ---- Built-in functions -----------------------------------------------------------------------

namespace {
// command returns nil while vl-cmdf returns T; both accept any number of arguments.
LispValue command(LispInterpreter& lisp, LispArgs& args)
{
    lisp.session().command(lisp, args);
    return {};
}

LispValue vlCmdf(LispInterpreter& lisp, LispArgs& args)
{
    lisp.session().command(lisp, args);
    return LispValue::t();
}

const LispBuiltin kCommandBuiltins[] = {
    {"command", 0, kManyArgs, command},
    {"vl-cmdf", 0, kManyArgs, vlCmdf},
};
}  // namespace

std::span<const LispBuiltin> lispCommandBuiltins() { return kCommandBuiltins; }

}  // namespace cad
