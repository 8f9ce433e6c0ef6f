// The os test program. Started with "--helper ..." it is instead a second process that the
// registry tests run beside themselves.
#include "os/files.h"
#include "os/profile.h"
#include "os/registry.h"

#include <QFile>
#include <QString>
#include <sqlite3.h>
#include <cstdio>
#include <csignal>
#include <cstring>
#include <chrono>
#include <thread>
#include <gtest/gtest.h>

namespace {

// --helper writer DB PREFIX COUNT: COUNT transactions, each adding one value and raising a
// shared counter (a read, then a write: a lost update shows as a short count).
// --helper delete DB KEY: deletes the key tree.
// --helper set DB KEY NAME TEXT: sets a text value (making the key); TEXT "-" deletes the value.
// --helper profile FILE VALUE: writes a profile value and ends without flushing it.
// --helper tempfile FOLDER PREFIX: makes a locked temporary file and is killed holding it.
// --helper replacekill FIRST LAST: replaceFiles of the two, killed between putting them in place.
// --helper sections FILE PREFIX COUNT: COUNT times a section PREFIX<n> written and flushed.
// --helper items FILE PREFIX COUNT: COUNT times the count [INFO] N read and raised, and a section
// ITEM<N> written beside it, as one update of the file.
// --helper renew DB COUNT: COUNT transactions, each deleting the key Pair and making it again with
// its value v.
// --helper hold DB write|read|exclusive [MS]: takes the store's write lock, a read transaction,
// or (in the rollback journal) the lock that shuts out readers too, says "held" and keeps it until
// its standard input ends, or for MS milliseconds.
int holdLock(const char* path, const char* kind, int ms)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path, &db) != SQLITE_OK)
        return 1;
    const char* take = "BEGIN IMMEDIATE";
    if (std::strcmp(kind, "read") == 0)
        take = "BEGIN; SELECT count(*) FROM sqlite_master";
    else if (std::strcmp(kind, "exclusive") == 0)
        take = "PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE; CREATE TABLE held(x)";
    if (sqlite3_exec(db, take, nullptr, nullptr, nullptr) != SQLITE_OK)
        return 2;
    std::puts("held");
    std::fflush(stdout);
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    else
        while (std::getchar() != EOF) {
        }
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}

int runHelper(int argc, char** argv)
{
    using namespace os;
    if (argc < 3)
        return 2;
    const QString mode = QString::fromUtf8(argv[0]);
    if (mode == u"replacekill") {
        // Killed between putting the first file in place and the second.
        const QString first = QString::fromUtf8(argv[1]), last = QString::fromUtf8(argv[2]);
        setRenameFaultForTests([&last](const QString& target) {
            if (target == last)
                std::raise(SIGKILL);
            return false;
        });
        replaceFiles({{first, "first new"}, {last, "last new"}});
        return 1;
    }
    if (mode == u"tempfile") {
        int fd = -1;
        if (makeLockedTempFile(QString::fromUtf8(argv[1]), QString::fromUtf8(argv[2]), 0600, &fd).isEmpty())
            return 1;
        std::raise(SIGKILL);
    }
    if ((mode == u"sections" || mode == u"items") && argc == 4) {
        const QString file = QString::fromUtf8(argv[1]);
        const QString prefix = QString::fromUtf8(argv[2]);
        const QString info = QStringLiteral("INFO");
        for (int i = 0, count = std::atoi(argv[3]); i < count; ++i) {
            const QString word = prefix + QString::number(i);
            const bool written =
                mode == u"sections"
                    ? WritePrivateProfileString(word, QStringLiteral("K"), word, file) && FlushPrivateProfile(file)
                    : UpdatePrivateProfile(file, [&] {
                          const int n = GetPrivateProfileInt(info, QStringLiteral("N"), 0, file);
                          WritePrivateProfileInt(info, QStringLiteral("N"), n + 1, file);
                          WritePrivateProfileString(QStringLiteral("ITEM%1").arg(n), QStringLiteral("K"), word, file);
                      });
            if (!written)
                return 1;
        }
        return 0;
    }
    if (mode == u"hold")
        return holdLock(argv[1], argv[2], argc > 3 ? std::atoi(argv[3]) : 0);
    if (mode == u"profile")
        return WritePrivateProfileString(QStringLiteral("S"), QStringLiteral("K"), QString::fromUtf8(argv[2]),
                                         QString::fromUtf8(argv[1])) ? 0 : 1;
    setRegistryPath(QString::fromUtf8(argv[1]));
    if (mode == u"delete")
        return RegDeleteTree(HKEY_LOCAL_MACHINE, QString::fromUtf8(argv[2])) == ERROR_SUCCESS ? 0 : 1;
    if (mode == u"set" && argc == 5) {
        HKEY key = 0;
        if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, QString::fromUtf8(argv[2]), &key) != ERROR_SUCCESS)
            return 1;
        const QString name = QString::fromUtf8(argv[3]);
        const bool ok = std::strcmp(argv[4], "-") == 0
                            ? RegDeleteValue(key, name) == ERROR_SUCCESS
                            : RegSetString(key, name, QString::fromUtf8(argv[4])) == ERROR_SUCCESS;
        RegCloseKey(key);
        return ok ? 0 : 1;
    }
    if (mode == u"renew") {
        for (int i = 0, count = std::atoi(argv[2]); i < count; ++i) {
            RegTransaction tx;
            HKEY key = 0;
            RegDeleteTree(HKEY_LOCAL_MACHINE, QStringLiteral("Pair"));
            if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("Pair"), &key) != ERROR_SUCCESS
                || RegSetString(key, QStringLiteral("v"), QString::number(i)) != ERROR_SUCCESS)
                return 3;
            RegCloseKey(key);
            if (tx.commit() != ERROR_SUCCESS)
                return 5;
        }
        return 0;
    }
    if (mode != u"writer" || argc < 4)
        return 2;
    const QString prefix = QString::fromUtf8(argv[2]);
    const int count = std::atoi(argv[3]);
    for (int i = 0; i < count; ++i) {
        RegTransaction tx;
        HKEY key = 0;
        if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("Shared"), &key) != ERROR_SUCCESS)
            return 3;
        uint32_t counter = 0, size = 4;
        if (RegQueryValueEx(key, QStringLiteral("count"), nullptr, &counter, &size) == ERROR_FILE_NOT_FOUND)
            counter = 0;
        if (RegSetString(key, prefix + QString::number(i), QString::number(i)) != ERROR_SUCCESS ||
            RegSetDword(key, QStringLiteral("count"), counter + 1) != ERROR_SUCCESS)
            return 4;
        RegCloseKey(key);
        if (tx.commit() != ERROR_SUCCESS)
            return 5;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--helper") == 0)
        return runHelper(argc - 2, argv + 2);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
