#pragma once
// Where the drawing writer's bytes go: a buffer that, once it holds more than a chunk, goes on
// into a file a chunk at a time; so a writer holds one chunk however large the drawing. A small
// drawing may stay in the buffer. Bytes already written can be changed afterwards (the head of a
// record whose size comes last). A sink can also let its bytes go, for a pass that only learns
// what it would write.
#include <cstdint>
#include <string>
#include <utility>

class QFile;

namespace cad {

class DxfSink {
public:
    struct Discard {};
    // Into the descriptor from byte `at` on, once the bytes outgrow the buffer: a small drawing's
    // stay in it.
    struct WhenLarge {
        uint64_t at = 0;
    };

    DxfSink() = default;  // all in the buffer
    // Into the descriptor from its start, all of it (the caller's descriptor: it stays open).
    explicit DxfSink(int fd) : m_fd(fd), m_spills(true), m_whole(true) {}
    DxfSink(int fd, WhenLarge large) : m_fd(fd), m_at(large.at), m_spills(true) {}
    // Nowhere: every chunk is let go.
    explicit DxfSink(Discard) : m_discards(true), m_spills(true) {}
    DxfSink(const DxfSink&) = delete;
    DxfSink& operator=(const DxfSink&) = delete;

    // What bytes are appended to: the ones after the last spilled.
    std::string& buffer() { return m_buffer; }
    // Every byte written so far.
    uint64_t size() const { return m_spilled + m_buffer.size(); }
    // Between groups: the buffer goes to the file once it holds a chunk. Each chunk is set on its
    // way to the disk at once, so that the sync that ends the file's writing waits for little.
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
    // Whether bytes went to the descriptor (else all of them are in the buffer).
    bool spilled() const { return m_spilled > 0 && !m_discards; }
    // The bytes, when none were spilled.
    std::string take() { return std::move(m_buffer); }
    // The last bytes written out, when they go to the descriptor; false (error()) when a write
    // failed.
    bool finish();
    // The bytes written to the descriptor from their start, for reading them (after finish(),
    // when spilled()).
    bool openForReading(QFile& file);

private:
    static constexpr size_t kChunk = size_t(1) << 20;
    bool flush();
    void fail(int error);

    std::string m_buffer;
    uint64_t m_spilled = 0;
    int m_fd = -1;
    uint64_t m_at = 0;  // where the first byte goes in the file
    bool m_discards = false;
    bool m_spills = false;
    bool m_whole = false;  // all of it goes to the descriptor, however small
    int m_error = 0;
};

}  // namespace cad
