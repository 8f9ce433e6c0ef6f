#pragma once
// The command stack (groups of commands that modules register) and the command processor that
// runs the command line's input.
#include "cad/result.h"

#include <QObject>
#include <QTimer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace cad {

// Command flags.
inline constexpr int CMD_MODAL = 0;
inline constexpr int CMD_TRANSPARENT = 1;
inline constexpr int CMD_USEPICKSET = 2;
inline constexpr int CMD_REDRAW = 4;

using CommandFunction = std::function<void()>;

struct Command {
    QString group;
    QString globalName;
    QString localName;
    int flags = CMD_MODAL;
    CommandFunction function;
};

class CommandStack {
public:
    // eInvalidInput for an empty or blank-holding name or no function; eDuplicateKey when the
    // group has a command of that global name already.
    Es addCommand(const QString& group, const QString& globalName, const QString& localName, int flags,
                  CommandFunction function);
    // eKeyNotFound when there is no such group.
    Es removeGroup(const QString& group);
    Es removeCommand(const QString& group, const QString& globalName);

    // A command by its global or local name, case ignored; the group added last is searched
    // first. A name with a leading '_' is looked up among global names only.
    std::optional<Command> lookupCommand(const QString& name) const;
    bool hasGroup(const QString& group) const;
    QStringList groups() const;

private:
    struct Group {
        QString name;
        std::vector<Command> commands;
    };
    std::vector<Group> m_groups;
};

CommandStack& commandStack();

// Told when a command starts and how it ends: every command the processor runs, those that a
// program's (command ...) runs and transparent ones included. The name is the command's global
// name, upper case.
class EditorReactor {
public:
    virtual ~EditorReactor() = default;
    virtual void commandWillStart(const QString& name) {}
    virtual void commandEnded(const QString& name) {}
    virtual void commandCancelled(const QString& name) {}  // one of its prompts was cancelled
    virtual void commandFailed(const QString& name) {}     // it ended through an error
};
void addEditorReactor(EditorReactor* reactor);
void removeEditorReactor(EditorReactor* reactor);

// The command processor reads the input stream when the host is idle and runs each entry:
// a registered command, one of the host's own commands, or a parenthesised Lisp expression;
// anything else gets the host's "Unknown command" line.
class CommandProcessor : public QObject {
    Q_OBJECT
public:
    // Runs every complete entry the input holds (typed keys, posted texts, then script lines).
    // From inside a running command it returns at once: the outer run goes on with the input.
    void run();
    bool isBusy() const { return m_busy; }
    // The global name of the command running now, or empty.
    QString activeCommand() const { return m_active; }
    // True while the command running now was typed at the command line by a person (not posted,
    // read from a script or run by Lisp): it may show its dialogs instead of prompts.
    bool isTypedByPerson() const { return m_typedByPerson; }

    // Held while a prompt reads the input outside any command (a plug-in's drop handler asking
    // for values): keys that arrive then answer the prompt instead of running as commands.
    // What is left afterwards runs when the host is idle again.
    class InputClaim {
    public:
        InputClaim();
        ~InputClaim();
        InputClaim(const InputClaim&) = delete;
        InputClaim& operator=(const InputClaim&) = delete;
    };

    // Runs a command by name as if it had been typed; its prompts read from the input. Prints
    // the "Unknown command" line and answers false for a name that is no command.
    bool runCommand(const QString& name);
    // Runs the function as a command of that name, as runCommand runs one: under the current
    // document's write lock, as one undo group of its own, the editor reactors told. What a
    // person does outside the command line that changes the drawing (a drop from the bar) runs
    // through it, so that U takes it back as a whole, and only it.
    void runAsCommand(const QString& name, const CommandFunction& function);
    // True for a name (with its leading "'") of a command that may run while another command
    // waits at a prompt: a registered transparent command, or ZOOM.
    bool isTransparentCommand(const QString& name) const;
    // A prompt of the running command was cancelled: the command ends cancelled.
    void noteCancel();

    // The host's own commands, found after the registered ones (or first, with a leading '.').
    void addHostCommand(const QString& name, CommandFunction function);

    // Evaluates a parenthesised Lisp expression; false when it cannot handle it. The host's
    // Lisp (evaluateCommandLineLisp) is installed from the start.
    using LispEvaluator = std::function<bool(const QString& expression)>;
    void setLispEvaluator(LispEvaluator evaluator) { m_lisp = std::move(evaluator); }

private:
    friend CommandProcessor& commandProcessor();
    CommandProcessor();
    void evaluateLisp(const QString& expression);
    void runAs(const QString& globalName, const CommandFunction& function, bool typedByPerson);

    bool m_busy = false;
    std::vector<bool> m_cancelled;  // of each command running, innermost last
    int m_claims = 0;
    bool m_promptShown = false;
    bool m_nameTypedByPerson = false;  // of the command name runCommand is about to run
    bool m_typedByPerson = false;
    QTimer m_promptAgain;
    QString m_active;
    std::vector<std::pair<QString, CommandFunction>> m_hostCommands;
    LispEvaluator m_lisp;
};

CommandProcessor& commandProcessor();

// The line the host prints for a name that is no command.
QString unknownCommandMessage(const QString& name);

// Defined with the host's own commands (ARX, SCRIPT, QUIT, MENULOAD, MENUUNLOAD).
void registerHostCommands(CommandProcessor& processor);

}  // namespace cad
