#pragma once
// The commands that one Lisp evaluation runs with (command ...). The arguments answer the
// running command's prompts in order; PAUSE gives one prompt to the normal input; when the
// answers run out the command waits, on a stack of its own, while the Lisp goes on, and the
// next (command ...) continues it. What is still running when the evaluation ends reads the
// normal input (the person or the script) until it ends; after an error it is cancelled.
#include "cad/editor/coroutine.h"
#include "cad/inputstream.h"
#include "cad/lisp/lispinterpreter.h"

#include <deque>
#include <memory>

namespace cad {

class LispCommandSession {
public:
    LispCommandSession() = default;
    ~LispCommandSession();
    LispCommandSession(const LispCommandSession&) = delete;
    LispCommandSession& operator=(const LispCommandSession&) = delete;

    // The `command` function: checks and queues the arguments, then runs commands until the
    // answers are used up. Fails with "Function cancelled" when the person cancelled a prompt.
    void command(LispInterpreter& lisp, const LispArgs& args);
    // The evaluation ended; `cancel` after an error.
    void finish(bool cancel);

    // The session whose command is running now, if any: its prompts take its answers.
    static LispCommandSession* promptOwner();
    // A Lisp evaluation inside a command's prompt-taking code is not that command: its own
    // prompts read the normal input.
    class NoOwner {
    public:
        NoOwner();
        ~NoOwner();
        NoOwner(const NoOwner&) = delete;
        NoOwner& operator=(const NoOwner&) = delete;
    private:
        LispCommandSession* m_saved;
    };

    std::optional<InputStream::Entry> supply();
    void took(const InputStream::Entry& entry);

private:
    struct Answer {
        enum class Kind { Text, Pause, Cancel } kind = Kind::Text;
        QString text;
    };
    void pump();
    void resumeCommand();

    std::deque<Answer> m_answers;
    std::unique_ptr<Coroutine> m_command;  // the command running, waiting for answers
    bool m_lispRunning = true;
    bool m_pausePending = false;   // the prompt reads the normal input once
    bool m_cancelling = false;     // every prompt is cancelled until the command ends
    bool m_userCancelled = false;  // the person cancelled while the Lisp was running
};

// Makes the input stream ask the running session for answers.
void installLispAnswerSupplier();

}  // namespace cad
