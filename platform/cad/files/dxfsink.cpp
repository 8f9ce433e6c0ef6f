#include "cad/files/dxfsink.h"

#include "os/files.h"

#include <QFile>

#include <cerrno>

namespace cad {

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
    // After a failure nothing more is written: the caller gives up at the end.
    if (m_error == 0) {
        if (os::writeAllAt(m_fd, m_buffer.data(), m_buffer.size(), m_at + m_spilled))
            os::startWritingOut(m_fd, m_at + m_spilled, m_buffer.size());
        else
            fail(errno);
    }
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
    if (count > 0 && m_error == 0 && !m_discards && !os::writeAllAt(m_fd, p, count, m_at + at))
        fail(errno);
}

bool DxfSink::finish()
{
    if ((m_discards || m_whole || m_spilled > 0) && !m_buffer.empty())
        flush();
    return m_error == 0;
}

bool DxfSink::openForReading(QFile& file)
{
    return m_fd >= 0 && m_error == 0 && file.open(m_fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle) &&
           file.seek(qint64(m_at));
}

}  // namespace cad
