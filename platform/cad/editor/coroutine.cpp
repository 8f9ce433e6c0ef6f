/*
 * Runs a body on a separately mapped stack on the calling thread, switching with ucontext.
 * resume() swaps from the resumer into the body, and yield() swaps back. The thread-local
 * t_current names the running coroutine, so that yield() and stackLeft() can find it, and m_outer
 * restores the previous one when coroutines nest. makecontext gets no argument here, so t_starting
 * hands entry() its object on the first switch. Under AddressSanitizer each switch is announced,
 * so its stack bookkeeping follows the change of stack.
 */
#include "cad/editor/coroutine.h"

#include <pthread.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define VANTREL_ASAN_FIBERS 1
#endif

namespace cad {

// self is the coroutine's own context; caller is saved by each swapcontext in resume() and is
// where yield() and the end of the body return to.
struct Coroutine::Context {
    ucontext_t self;
    ucontext_t caller;
    // The resumer's stack, for AddressSanitizer's bookkeeping.
    const void* callerBottom = nullptr;
    std::size_t callerSize = 0;
};

namespace {
thread_local Coroutine* t_current = nullptr;
// Set by the first resume() just before the switch, then read and cleared by entry().
thread_local Coroutine* t_starting = nullptr;

std::size_t pageSize()
{
    static const std::size_t size = std::size_t(sysconf(_SC_PAGESIZE));
    return size;
}

// The lowest address of the thread's own stack.
const char* threadStackLow()
{
    // Worked out once per thread; null when pthread_getattr_np fails, which stackLeft() takes as
    // no known limit.
    thread_local const char* low = [] {
        pthread_attr_t attr;
        void* addr = nullptr;
        std::size_t size = 0;
        if (pthread_getattr_np(pthread_self(), &attr) == 0) {
            pthread_attr_getstack(&attr, &addr, &size);
            pthread_attr_destroy(&attr);
        }
        return static_cast<const char*>(addr);
    }();
    return low;
}
}  // namespace

Coroutine::Coroutine(std::function<void()> body, std::size_t stackSize)
    : m_ctx(new Context), m_body(std::move(body))
{
    const std::size_t page = pageSize();
    // Rounded up to whole pages: a request of 10000 bytes with 4096-byte pages maps 12288, plus
    // the guard page.
    m_stackSize = (stackSize + page - 1) / page * page;
    // One guard page below the stack turns an overflow into a fault instead of silent damage.
    void* mem = mmap(nullptr, m_stackSize + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                     -1, 0);
    if (mem == MAP_FAILED) {
        m_finished = true;  // nothing to run; resume() does nothing
        return;
    }
    // The lowest page becomes inaccessible; the stack grows down from mem + page + m_stackSize
    // towards it.
    mprotect(mem, page, PROT_NONE);
    m_stack = mem;
}

Coroutine::~Coroutine()
{
    // A coroutine that started and did not finish keeps its stack mapped; only the context is
    // freed.
    if (m_stack && (!m_started || m_finished))
        munmap(m_stack, m_stackSize + pageSize());
    delete m_ctx;
}

void Coroutine::entry()
{
    Coroutine* self = t_starting;
    t_starting = nullptr;
#ifdef VANTREL_ASAN_FIBERS
    // Records the resumer's stack, so that the switch back can announce it.
    __sanitizer_finish_switch_fiber(nullptr, &self->m_ctx->callerBottom, &self->m_ctx->callerSize);
#endif
    try {
        self->m_body();
    } catch (...) {
        // The body reports its own failures; nothing may cross into the resumer.
    }
    self->m_finished = true;
#ifdef VANTREL_ASAN_FIBERS
    __sanitizer_start_switch_fiber(nullptr, self->m_ctx->callerBottom, self->m_ctx->callerSize);
#endif
    // uc_link is null, so entry() must never return: this switches to resume() for the last time.
    setcontext(&self->m_ctx->caller);
}

void Coroutine::resume()
{
    // Does nothing for a finished coroutine, one already running (resumed from its own body), or
    // one whose stack could not be mapped.
    if (m_finished || m_running || !m_stack)
        return;
    if (!m_started) {
        getcontext(&m_ctx->self);
        m_ctx->self.uc_stack.ss_sp = static_cast<char*>(m_stack) + pageSize();
        m_ctx->self.uc_stack.ss_size = m_stackSize;
        m_ctx->self.uc_link = nullptr;
        makecontext(&m_ctx->self, &Coroutine::entry, 0);
        m_started = true;
        t_starting = this;
    }
    // Nesting: a coroutine resumed from inside another restores that one as current when it yields
    // or ends.
    m_outer = t_current;
    t_current = this;
    m_running = true;
#ifdef VANTREL_ASAN_FIBERS
    void* fake = nullptr;
    __sanitizer_start_switch_fiber(&fake, static_cast<char*>(m_stack) + pageSize(), m_stackSize);
#endif
    swapcontext(&m_ctx->caller, &m_ctx->self);
#ifdef VANTREL_ASAN_FIBERS
    __sanitizer_finish_switch_fiber(fake, nullptr, nullptr);
#endif
    m_running = false;
    t_current = m_outer;
}

void Coroutine::yield()
{
    // Called outside any coroutine, yield() returns at once.
    Coroutine* self = t_current;
    if (!self)
        return;
#ifdef VANTREL_ASAN_FIBERS
    void* fake = nullptr;
    __sanitizer_start_switch_fiber(&fake, self->m_ctx->callerBottom, self->m_ctx->callerSize);
#endif
    swapcontext(&self->m_ctx->self, &self->m_ctx->caller);
#ifdef VANTREL_ASAN_FIBERS
    __sanitizer_finish_switch_fiber(fake, &self->m_ctx->callerBottom, &self->m_ctx->callerSize);
#endif
}

Coroutine* Coroutine::current() { return t_current; }

std::size_t Coroutine::stackLeft()
{
    const char here = 0;
    const char* low = t_current ? static_cast<const char*>(t_current->m_stack) + pageSize() : threadStackLow();
    if (!low)
        return std::size_t(-1);  // unknown: no limit we could check
    // The address of a local stands for the stack pointer: 4096 bytes above low leaves 4096; below
    // low gives 0.
    if (&here < low)
        return 0;
    return std::size_t(&here - low);
}

}  // namespace cad
