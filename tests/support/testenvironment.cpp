// Every test program runs on its own as it runs under CTest. CTest starts it through
// cmake/RunTest.cmake, which makes a fresh work folder and sets the variables below; a program
// started by hand does the same for itself here, before main: the work folder
// build/testwork/<area> (the one CTest uses), with the registry file, the temporary, configuration
// and data folders in it, the offscreen platform, and the build's program folder (build/bin) and
// test data (build/tests/data, copied by the build) found beside the program. Variables that are
// set already win, so CTest's and a person's own choices stay.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

void SetDefault(const char* name, const fs::path& value)
{
    setenv(name, value.c_str(), 0);
}

void Set(const char* name, const fs::path& value)
{
    setenv(name, value.c_str(), 1);
}

struct TestEnvironment {
    TestEnvironment()
    {
        std::error_code error;
        const fs::path program = fs::read_symlink("/proc/self/exe", error);
        if (error)
            return;
        const fs::path tests = program.parent_path();  // build/tests
        const fs::path build = tests.parent_path();
        SetDefault("VANTREL_BIN", build / "bin");
        SetDefault("VANTREL_TEST_DATA", tests / "data");
        if (std::getenv("VANTREL_TEST_WORK"))
            return;  // started by CTest, in the work folder RunTest.cmake made

        std::string area = program.filename().string();
        if (area.rfind("test_", 0) == 0)
            area.erase(0, 5);
        if (area.empty())
            return;
        const fs::path work = build / "testwork" / area;
        fs::remove_all(work, error);
        for (const char* folder : {"tmp", "config", "data"})
            fs::create_directories(work / folder, error);
        Set("VANTREL_TEST_WORK", work);
        Set("CADHOST_REGISTRY", work / "registry.db");
        Set("TMPDIR", work / "tmp");
        Set("XDG_CONFIG_HOME", work / "config");
        Set("XDG_DATA_HOME", work / "data");
        SetDefault("QT_QPA_PLATFORM", "offscreen");
        SetDefault("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
        fs::current_path(work, error);
    }
};

const TestEnvironment g_testEnvironment;

}  // namespace
