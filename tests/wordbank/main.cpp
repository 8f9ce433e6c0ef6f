// The Word Bank's tests make widgets and drawings: they need an application object. Started with
// "--helper OP FILE ARGS..." it is instead another host that changes a word file:
//   append WORD...            adds the words, one add each, as the Word Bank's Add does;
//   remove WORD               takes the word out, as that host's Manage does;
//   define WORD DEF HEIGHT    gives the word another definition and height, as Modify does;
//   hold MS OP FILE ARGS...   says "held" once it holds the file's lock, and keeps it for MS
//                             milliseconds before it makes the change OP (remove, define, or
//                             append of one word) and lets it go.
#include "commandfolders/wordbank/wordfile.h"
#include "os/profile.h"
#include "tvtavelin/contentkinds.h"

#include <QApplication>
#include <QThread>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// One change of the words the file holds, written back whole; inside the file's lock.
void ChangeWords(const QString& file, const QStringList& op)
{
    QList<WordEntry> words = ReadWordBank(file, false).words;
    const QString& name = op.value(1);
    if (op.value(0) == u"append") {
        WordEntry word;
        word.text = name;
        word.definition = QStringLiteral("*");
        words << word;
    }
    for (qsizetype i = words.size() - 1; i >= 0; --i) {
        if (words[i].text != name)
            continue;
        if (op.value(0) == u"remove")
            words.removeAt(i);
        else if (op.value(0) == u"define") {
            words[i].definition = op.value(2);
            words[i].height = op.value(3).toDouble();
        }
    }
    for (qsizetype i = 0; i < words.size(); ++i) {
        const bool ask = IsAskDefinition(words[i].definition);
        WriteWordSection(file, int(i), words[i], ask ? QString() : WordFileNumber(words[i].height),
                         ask ? QString() : WordFileNumber(words[i].angle));
    }
    WriteWordCount(file, int(words.size()));
}

int Helper(QStringList args)
{
    int holdMs = -1;
    if (args.value(0) == u"hold") {
        holdMs = args.value(1).toInt();
        args = args.mid(2);
    }
    const QString op = args.value(0);
    const QString file = args.value(1);
    if (op == u"append" && holdMs < 0) {
        for (const QString& text : args.mid(2)) {
            WordEntry word;
            word.text = text;
            word.definition = QStringLiteral("*");
            if (!AppendWord(file, word, QStringLiteral("1.0"), QStringLiteral("0.0")))
                return 1;
        }
        return 0;
    }
    const QStringList change = QStringList{op} + args.mid(2);
    return os::UpdatePrivateProfile(file, [&] {
               if (holdMs >= 0) {
                   std::fputs("held\n", stdout);
                   std::fflush(stdout);
                   QThread::msleep(holdMs);
               }
               ChangeWords(file, change);
           })
               ? 0
               : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    if (argc > 3 && std::strcmp(argv[1], "--helper") == 0)
        return Helper(app.arguments().mid(2));
    RegisterContentKinds();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
