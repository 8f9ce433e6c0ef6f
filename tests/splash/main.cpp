// The splash tests need a QApplication; the platform's libraries keep a few allocations for the
// life of the process, which are not this program's leaks.
#include <QApplication>

#include <gtest/gtest.h>

extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
