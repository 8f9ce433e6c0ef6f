#pragma once
// The process's heap in huge pages where the system gives them on request. A large drawing
// fills tens of megabytes of fresh heap as it is read and first painted; a page fault for each
// 4 KB of it costs more than the work itself on some systems (virtual machines above all), one
// for each 2 MB does not.
#include <cstddef>

namespace os {

// Asks for huge pages for the next `bytes` of the heap, and has large blocks (up to 32 MB) taken
// from the heap rather than mapped each on its own; free memory at the heap's top is kept up to
// `bytes`. Call it once, early in main, before threads start. False where it could not be done
// (another allocator, no heap that grows): the heap stays as it was.
bool useHugePagesForHeap(size_t bytes);

}  // namespace os
