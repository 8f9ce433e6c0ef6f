#include "cad/files/dxfsink.h"

#include "os/files.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace cad {

DxfSink::~DxfSink()
{
    if (m_fd >= 0 && m_ownsFd)
        ::close(m_fd);
}

void DxfSink::fail(int error)
{
    if (m_error == 0)
        m_error = error != 0 ? error : EIO;
}

bool DxfSink::flush()
{
    if (m_discards) {
        m_spilled += m_buffer.size();
        m_buffer.clear();
        return true;
    }
    if (m_error == 0 && m_fd < 0 && (m_fd = m_open()) < 0)
        fail(errno);
    // After a failure nothing more is written: the caller gives up at the end.
    if (m_error == 0 && !os::writeAll(m_fd, m_buffer.data(), m_buffer.size()))
        fail(errno);
    m_spilled += m_buffer.size();
    m_buffer.clear();
    return m_error == 0;
}

void DxfSink::patch(uint64_t at, const void* bytes, size_t count)
{
    const auto* p = static_cast<const char*>(bytes);
    // The part still in the buffer, then the part in the file.
    while (count > 0 && at + count > m_spilled) {
        --count;
        m_buffer[size_t(at + count - m_spilled)] = p[count];
    }
    while (count > 0 && m_error == 0 && !m_discards) {
        const ssize_t n = ::pwrite(m_fd, p, count, off_t(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            fail(errno);
            break;
        }
        p += n;
        at += uint64_t(n);
        count -= size_t(n);
    }
}

bool DxfSink::copyTo(int fd)
{
    uint64_t at = 0;
    // Inside the kernel, without reading the bytes in and out again; where the file system cannot,
    // through a chunk.
    while (m_fd >= 0 && at < m_spilled && m_error == 0) {
        off_t from = off_t(at);
        const ssize_t n = ::copy_file_range(m_fd, &from, fd, nullptr, size_t(std::min<uint64_t>(m_spilled - at, 1u << 30)), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP))
            break;
        if (n < 0)
            return false;
        if (n == 0)
            fail(EIO);  // the scratch file is shorter than what was written to it
        at += uint64_t(n);
    }
    if (m_fd >= 0 && at < m_spilled) {
        std::string chunk(kChunk, '\0');
        while (at < m_spilled && m_error == 0) {
            const ssize_t n =
                ::pread(m_fd, chunk.data(), size_t(std::min<uint64_t>(kChunk, m_spilled - at)), off_t(at));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                fail(n == 0 ? EIO : errno);
                break;
            }
            if (!os::writeAll(fd, chunk.data(), size_t(n)))
                return false;
            at += uint64_t(n);
        }
    }
    if (m_error != 0) {
        errno = m_error;
        return false;
    }
    return os::writeAll(fd, m_buffer.data(), m_buffer.size());
}

bool DxfSink::finish()
{
    if ((m_fd >= 0 || m_discards) && !m_buffer.empty())
        flush();
    return m_error == 0;
}

bool DxfSink::openForReading(QFile& file)
{
    return m_fd >= 0 && m_error == 0 && file.open(m_fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle) &&
           file.seek(0);
}

}  // namespace cad
