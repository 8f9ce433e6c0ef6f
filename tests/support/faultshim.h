#pragma once
// Writes that fail on purpose (a full disk, a failing device, a read-only mount) or a kill part-way
// through a write, for tests that run as root, where permission bits stop nothing. The spec is
// described in faultshim/faultshim.c ("path=registry.db;ops=write,fsync;after=3000;errno=EIO").
// A program that uses it is built with vantrel_use_faultshim() (tests/CMakeLists.txt).
#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>

extern "C" {
void faultshim_arm(const char* spec);
void faultshim_disarm(void);
long long faultshim_written(void);
}

namespace faultshim {

// The shim's library, for LD_PRELOAD in a child process.
inline QString library()
{
    return QStringLiteral(VANTREL_FAULTSHIM);
}

// The environment of a child process that runs with the shim armed by `spec`.
inline QProcessEnvironment environment(const QString& spec,
                                       QProcessEnvironment base = QProcessEnvironment::systemEnvironment())
{
    base.insert(QStringLiteral("LD_PRELOAD"), library());
    base.insert(QStringLiteral("FAULTSHIM"), spec);
    // A sanitizer build's runtime wants to come first; the shim passes every call on to it.
    const QString asan = base.value(QStringLiteral("ASAN_OPTIONS"));
    base.insert(QStringLiteral("ASAN_OPTIONS"),
                (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) + QStringLiteral("verify_asan_link_order=0"));
    return base;
}

// Arms the shim in this process for the scope (the program links the shim: LINK in
// vantrel_use_faultshim).
class Armed {
public:
    explicit Armed(const QString& spec) { faultshim_arm(spec.toUtf8().constData()); }
    ~Armed() { faultshim_disarm(); }
    Armed(const Armed&) = delete;
    Armed& operator=(const Armed&) = delete;
};

}  // namespace faultshim
