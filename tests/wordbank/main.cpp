// The Word Bank's tests make widgets and drawings: they need an application object. Started with
// "--helper append FILE WORD..." it is instead another host that adds the words to a word file,
// one add each, as the Word Bank's Add does.
#include "commandfolders/wordbank/wordfile.h"
#include "tvtavelin/contentkinds.h"

#include <QApplication>
#include <cstring>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    if (argc > 3 && std::strcmp(argv[1], "--helper") == 0 && std::strcmp(argv[2], "append") == 0) {
        const QString file = QString::fromUtf8(argv[3]);
        for (int i = 4; i < argc; ++i) {
            WordEntry word;
            word.text = QString::fromUtf8(argv[i]);
            word.definition = QStringLiteral("*");
            if (!AppendWord(file, word, QStringLiteral("1.0"), QStringLiteral("0.0")))
                return 1;
        }
        return 0;
    }
    RegisterContentKinds();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
