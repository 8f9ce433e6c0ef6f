#pragma once
// A coroutine on a stack of its own, on the calling thread: the Lisp `command` function runs a
// host command in one, so that the command can wait for more answers while the Lisp goes on.
// Everything stays on the user-interface thread; only one side runs at a time.
#include <cstddef>
#include <functional>

namespace cad {

class Coroutine {
public:
    explicit Coroutine(std::function<void()> body, std::size_t stackSize = std::size_t(8) << 20);
    // A coroutine must have finished before it is destroyed; one that has not leaves its stack
    // mapped (its frames may still be referred to).
    ~Coroutine();
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;

    // Runs the body until it yields or ends. Exceptions never leave the body.
    void resume();
    bool finished() const { return m_finished; }

    // From inside a running coroutine: back to whoever resumed it.
    static void yield();
    // The coroutine running now, or null on the thread's own stack.
    static Coroutine* current();
    // Bytes left on the stack in use now (the coroutine's or the thread's).
    static std::size_t stackLeft();

private:
    struct Context;
    static void entry();
    Context* m_ctx;
    std::function<void()> m_body;
    void* m_stack = nullptr;
    std::size_t m_stackSize = 0;
    bool m_started = false;
    bool m_running = false;
    bool m_finished = false;
    Coroutine* m_outer = nullptr;
};

}  // namespace cad
