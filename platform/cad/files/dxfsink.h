#pragma once
// Where the drawing writer's bytes go: a buffer that, once it holds more than a chunk, goes on
// into a scratch file (given by the writer's caller, opened only then) or straight into the file
// written, a chunk at a time; so a writer holds one chunk however large the drawing. A small drawing
// stays in the buffer. Bytes already written can be changed afterwards (the head of a record whose
// size comes last). A sink can also let its bytes go, for a pass that only learns what it would write.
#include <cstdint>
#include <functional>
#include <string>

class QFile;

namespace cad {

class DxfSink {
public:
    // The scratch file's descriptor, or -1 with errno set when none can be made.
    using OpenScratch = std::function<int()>;

    struct Discard {};

    DxfSink() = default;  // all in the buffer
    explicit DxfSink(OpenScratch open) : m_open(std::move(open)), m_spills(true) {}
    // Into the descriptor from its start (the caller's: it stays open).
    explicit DxfSink(int fd) : m_fd(fd), m_ownsFd(false), m_spills(true) {}
    // Nowhere: every chunk is let go.
    explicit DxfSink(Discard) : m_discards(true), m_spills(true) {}
    ~DxfSink();
    DxfSink(const DxfSink&) = delete;
    DxfSink& operator=(const DxfSink&) = delete;

    // What bytes are appended to: the ones after the last spilled.
    std::string& buffer() { return m_buffer; }
    // Every byte written so far.
    uint64_t size() const { return m_spilled + m_buffer.size(); }
    // Between groups: the buffer goes to the scratch file once it holds a chunk.
    void spill()
    {
        if (m_buffer.size() >= kChunk && m_spills)
            flush();
    }
    // Overwrites bytes written at `at` (before size()).
    void patch(uint64_t at, const void* bytes, size_t count);

    // Whether a write went wrong (error(): its errno); what follows it is not written.
    bool failed() const { return m_error != 0; }
    int error() const { return m_error; }
    // Whether the bytes went to the scratch file or the descriptor (else all of them are in the
    // buffer).
    bool spilled() const { return m_fd >= 0; }
    // The bytes, when none were spilled.
    std::string take() { return std::move(m_buffer); }
    // The last bytes written out, when some were spilled; false (error()) when a write failed.
    bool finish();
    // Appends every byte to the descriptor (after finish()); false with errno set when a read or
    // write fails.
    bool copyTo(int fd);
    // The scratch file from its start, for reading it (after finish(), when spilled()).
    bool openForReading(QFile& file);

private:
    static constexpr size_t kChunk = size_t(1) << 20;
    bool flush();
    void fail(int error);

    OpenScratch m_open;
    std::string m_buffer;
    uint64_t m_spilled = 0;
    int m_fd = -1;
    bool m_ownsFd = true;
    bool m_discards = false;
    bool m_spills = false;
    int m_error = 0;
};

}  // namespace cad
