#pragma once
// Figures the drawing benchmarks share: what a step adds to the process's peak memory, its time,
// and a read's speed.
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>

#include <cstdint>
#include <cstdlib>

// A line "Name:   1234 kB" of /proc/self/status, in bytes; 0 when the system does not say.
inline int64_t ProcessStatusBytes(const char* name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray key = QByteArray(name) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return std::atoll(line.constData() + key.size()) * 1024;
    return 0;
}

// Measures how far the resident size rises above where it stands now: the peak is reset to the
// present size first (Linux's clear_refs 5).
class PeakGrowth {
public:
    PeakGrowth()
    {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
        m_start = ProcessStatusBytes("VmRSS");
    }
    int64_t bytes() const { return std::max<int64_t>(0, ProcessStatusBytes("VmHWM") - m_start); }

private:
    int64_t m_start = 0;
};

inline double MegabytesPerSecond(int64_t bytes, double seconds)
{
    return seconds > 0 ? double(bytes) / 1e6 / seconds : 0;
}

inline double Seconds(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e9; }
