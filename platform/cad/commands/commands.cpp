#include "cad/commands.h"

#include "cad/app/reactorlist.h"
#include "cad/application.h"
#include "cad/database.h"
#include "cad/documents.h"
#include "cad/editor.h"
#include "cad/inputstream.h"
#include "cad/lisp.h"

#include <QRegularExpression>
#include <QTimer>

namespace cad {

// ---- Command stack ------------------------------------------------------------------------

namespace {
bool isValidCommandName(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (QChar c : name)
        if (c.isSpace() || c.category() == QChar::Other_Control || c == u'(' || c == u'"')
            return false;
    return true;
}

bool sameWord(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
}  // namespace

CommandStack& commandStack()
{
    static CommandStack stack;
    return stack;
}

Es CommandStack::addCommand(const QString& group, const QString& globalName, const QString& localName, int flags,
                            CommandFunction function)
{
    const QString local = localName.isEmpty() ? globalName : localName;
    if (group.isEmpty() || !isValidCommandName(globalName) || !isValidCommandName(local) || !function)
        return Es::eInvalidInput;
    auto g = std::find_if(m_groups.begin(), m_groups.end(), [&](const Group& x) { return sameWord(x.name, group); });
    if (g == m_groups.end()) {
        m_groups.push_back({group, {}});
        g = m_groups.end() - 1;
    }
    for (const Command& c : g->commands)
        if (sameWord(c.globalName, globalName))
            return Es::eDuplicateKey;
    g->commands.push_back({g->name, globalName, local, flags, std::move(function)});
    return Es::eOk;
}

Es CommandStack::removeGroup(const QString& group)
{
    auto g = std::find_if(m_groups.begin(), m_groups.end(), [&](const Group& x) { return sameWord(x.name, group); });
    if (g == m_groups.end())
        return Es::eKeyNotFound;
    m_groups.erase(g);
    return Es::eOk;
}

Es CommandStack::removeCommand(const QString& group, const QString& globalName)
{
    auto g = std::find_if(m_groups.begin(), m_groups.end(), [&](const Group& x) { return sameWord(x.name, group); });
    if (g == m_groups.end())
        return Es::eKeyNotFound;
    auto c = std::find_if(g->commands.begin(), g->commands.end(),
                          [&](const Command& x) { return sameWord(x.globalName, globalName); });
    if (c == g->commands.end())
        return Es::eKeyNotFound;
    g->commands.erase(c);
    if (g->commands.empty())
        m_groups.erase(g);
    return Es::eOk;
}

std::optional<Command> CommandStack::lookupCommand(const QString& name) const
{
    const bool globalOnly = name.startsWith(u'_');
    const QString bare = globalOnly ? name.mid(1) : name;
    if (bare.isEmpty())
        return std::nullopt;
    for (auto g = m_groups.rbegin(); g != m_groups.rend(); ++g)
        for (const Command& c : g->commands)
            if (sameWord(c.globalName, bare) || (!globalOnly && sameWord(c.localName, bare)))
                return c;
    return std::nullopt;
}

bool CommandStack::hasGroup(const QString& group) const
{
    return std::any_of(m_groups.begin(), m_groups.end(), [&](const Group& g) { return sameWord(g.name, group); });
}

QStringList CommandStack::groups() const
{
    QStringList list;
    for (const Group& g : m_groups)
        list << g.name;
    return list;
}

// ---- Editor reactors -----------------------------------------------------------------------

namespace {
std::vector<EditorReactor*>& editorReactors()
{
    static std::vector<EditorReactor*> list;
    return list;
}

// Tells the editor reactors of an event.
void notifyEditorReactors(void (EditorReactor::*event)(const QString&), const QString& name)
{
    detail::notifyReactors(editorReactors(), [&](EditorReactor* r) { (r->*event)(name); });
}
}  // namespace

void addEditorReactor(EditorReactor* reactor)
{
    auto& list = editorReactors();
    if (reactor && std::find(list.begin(), list.end(), reactor) == list.end())
        list.push_back(reactor);
}

void removeEditorReactor(EditorReactor* reactor) { std::erase(editorReactors(), reactor); }

// ---- Command processor --------------------------------------------------------------------

namespace {

// An undo group of the document's database for one command or one expression. The database is
// found again at the end: the command may have closed its drawing.
class UndoScope {
public:
    explicit UndoScope(Document* doc) : m_serial(doc && doc->database() ? doc->database()->serial() : 0)
    {
        if (Database* db = Database::fromSerial(m_serial))
            db->beginUndoGroup(Database::UndoScope::Command);
    }
    ~UndoScope()
    {
        if (Database* db = Database::fromSerial(m_serial))
            db->endUndoGroup(Database::UndoScope::Command);
    }
    UndoScope(const UndoScope&) = delete;
    UndoScope& operator=(const UndoScope&) = delete;

private:
    int32_t m_serial;
};

}  // namespace

QString unknownCommandMessage(const QString& name)
{
    return QStringLiteral("\nUnknown command \"%1\".  Press F1 for help.").arg(name.toUpper());
}

CommandProcessor& commandProcessor()
{
    static CommandProcessor* processor = new CommandProcessor;  // lives as long as the process
    return *processor;
}

CommandProcessor::CommandProcessor()
{
    registerHostCommands(*this);
    m_lisp = evaluateCommandLineLisp;
    // The "Command:" prompt shows again once anything else was printed after it: at the next run,
    // and, where a person watches, as soon as the host is idle again (a plug-in printed from a
    // timer or a dialog, not from a command).
    m_promptAgain.setSingleShot(true);
    m_promptAgain.setInterval(0);
    connect(&m_promptAgain, &QTimer::timeout, this, &CommandProcessor::run);
    connect(&commandLineOutput(), &CommandLineOutput::printed, this, [this](const QString& text) {
        // A program that ends its work with a line of the prompt's own text ("\ncommand:" after
        // a drop) has shown the prompt: a second one would stand below it.
        const qsizetype lineStart = text.lastIndexOf(u'\n');
        if (lineStart >= 0 &&
            QStringView(text).mid(lineStart + 1).trimmed().compare(u"Command:", Qt::CaseInsensitive) == 0) {
            m_promptShown = true;
            return;
        }
        m_promptShown = false;
        if (isInteractive() && !m_busy && m_claims == 0)
            m_promptAgain.start();
    });
    // Keys typed or posted at once run as soon as they arrive, unless a command is reading them.
    connect(&inputStream(), &InputStream::keysArrived, this, &CommandProcessor::run);
}

void CommandProcessor::addHostCommand(const QString& name, CommandFunction function)
{
    m_hostCommands.emplace_back(name.toUpper(), std::move(function));
}

CommandProcessor::InputClaim::InputClaim() { ++commandProcessor().m_claims; }

CommandProcessor::InputClaim::~InputClaim()
{
    CommandProcessor& p = commandProcessor();
    if (--p.m_claims == 0 && !p.m_busy)
        QTimer::singleShot(0, &p, &CommandProcessor::run);
}

void CommandProcessor::run()
{
    if (m_busy || m_claims > 0)
        return;
    m_busy = true;
    InputStream& in = inputStream();
    while (!quitRequested()) {
        if (!m_promptShown) {
            print(QStringLiteral("\nCommand: "));
            m_promptShown = true;
        }
        std::optional<InputStream::Entry> e = in.take(InputStream::Mode::Command, true);
        if (!e)
            break;
        if (e->cancelled)
            continue;  // an escape with nothing running cancels nothing
        printTyped(e->text);
        if (e->text.startsWith(u'('))
            evaluateLisp(e->text);
        else {
            m_nameTypedByPerson = e->byPerson;
            runCommand(e->text);
        }
    }
    m_busy = false;
}

bool CommandProcessor::runCommand(const QString& name)
{
    const bool typedByPerson = std::exchange(m_nameTypedByPerson, false);
    // Prefixes: '_' the global name, '.' the host's own command, '\'' transparent use.
    QString bare = name;
    bool global = false;
    bool hostFirst = false;
    while (!bare.isEmpty() && (bare[0] == u'_' || bare[0] == u'.' || bare[0] == u'\'')) {
        global = global || bare[0] == u'_';
        hostFirst = hostFirst || bare[0] == u'.';
        bare.remove(0, 1);
    }
    CommandFunction function;
    QString globalName;
    auto host = std::find_if(m_hostCommands.begin(), m_hostCommands.end(),
                             [&](const auto& h) { return h.first.compare(bare, Qt::CaseInsensitive) == 0; });
    if (hostFirst && host != m_hostCommands.end()) {
        function = host->second;
        globalName = host->first;
    } else if (std::optional<Command> c = commandStack().lookupCommand(global ? u'_' + bare : bare)) {
        function = c->function;  // a copy: the command may remove its own group
        globalName = c->globalName;
    } else if (host != m_hostCommands.end()) {
        function = host->second;
        globalName = host->first;
    }
    if (!function) {
        print(unknownCommandMessage(bare.isEmpty() ? name : bare));
        return false;
    }
    runAs(globalName, function, typedByPerson);
    return true;
}

void CommandProcessor::runAsCommand(const QString& name, const CommandFunction& function)
{
    runAs(name.toUpper(), function, false);
    // Keys that came while it ran wait for the processor, which was busy when they arrived.
    if (!m_busy && m_claims == 0)
        QTimer::singleShot(0, this, &CommandProcessor::run);
}

void CommandProcessor::runAs(const QString& globalName, const CommandFunction& function, bool typedByPerson)
{
    const bool wasBusy = m_busy;
    const QString outer = std::exchange(m_active, globalName);
    const bool outerTypedByPerson = std::exchange(m_typedByPerson, typedByPerson);
    m_busy = true;
    bool failed = false;
    m_cancelled.push_back(false);
    {
        // A command works in its document under a write lock for its whole run, and what it
        // changes there is one undo group; the reactors are told inside both, so that they may
        // change the drawing.
        const DocumentLock lock(curDoc());
        const UndoScope undo(curDoc());
        notifyEditorReactors(&EditorReactor::commandWillStart, globalName);
        try {
            function();
        } catch (const std::exception& ex) {
            failed = true;
            printf("\nError in command %s: %s", globalName.toUtf8().constData(), ex.what());
        } catch (...) {
            failed = true;
            printf("\nError in command %s.", globalName.toUtf8().constData());
        }
        const bool cancelled = m_cancelled.back();
        m_cancelled.pop_back();
        m_active = outer;
        m_typedByPerson = outerTypedByPerson;
        notifyEditorReactors(failed      ? &EditorReactor::commandFailed
                             : cancelled ? &EditorReactor::commandCancelled
                                         : &EditorReactor::commandEnded,
                             globalName);
    }
    m_busy = wasBusy;
}

bool CommandProcessor::isTransparentCommand(const QString& name) const
{
    if (!name.startsWith(u'\''))
        return false;
    const QString bare = name.mid(1);
    if (std::optional<Command> c = commandStack().lookupCommand(bare))
        return c->flags & CMD_TRANSPARENT;
    return bare.compare(QStringLiteral("ZOOM"), Qt::CaseInsensitive) == 0;
}

void CommandProcessor::noteCancel()
{
    if (!m_cancelled.empty())
        m_cancelled.back() = true;
}

void CommandProcessor::evaluateLisp(const QString& expression)
{
    bool handled = false;
    if (m_lisp) {
        try {
            const DocumentLock lock(curDoc());
            const UndoScope undo(curDoc());
            handled = m_lisp(expression);
        } catch (...) {
            handled = false;
        }
    }
    if (handled)
        return;
    // The function's name: the first symbol after the parenthesis.
    QString function = expression.mid(1).trimmed();
    const qsizetype end = function.indexOf(QRegularExpression(QStringLiteral("[\\s()\"]")));
    if (end >= 0)
        function.truncate(end);
    print(QStringLiteral("\n; error: no function definition: %1").arg(function.toUpper()));
}

}  // namespace cad
