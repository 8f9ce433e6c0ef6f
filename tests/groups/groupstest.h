#pragma once
// A fixture for the group dialogs and commands: the node fixture (own module folder, no
// configuration, message boxes recorded), file dialogs answered from a queue, and stand-ins for
// the icon editor and the paint program that record their command lines and make the bitmap.
#include "../bar/nodetest.h"
#include "../support/dialogscript.h"

#include "ui/filedialogs.h"

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <deque>

namespace groupstest {

using namespace nodetest;
using dialogtest::Click;
using dialogtest::DialogScript;
using dialogtest::Type;

class GroupsTest : public NodeTest {
protected:
    void SetUp() override
    {
        NodeTest::SetUp();
        m_oldFiles = ui::setFileDialogAnswerer([this](const ui::FileDialogRequest& request) {
            fileRequests.push_back(request);
            if (fileAnswers.empty()) {
                ADD_FAILURE() << "unexpected file dialog " << request.caption.toStdString();
                return QStringList();
            }
            QStringList answer = fileAnswers.front();
            fileAnswers.pop_front();
            return answer;
        });
        SetUserMode(0);
    }
    void TearDown() override
    {
        ui::setFileDialogAnswerer(m_oldFiles);
        SetUserMode(0);
        EXPECT_TRUE(fileAnswers.empty()) << "file dialogs expected but never opened";
        NodeTest::TearDown();
    }

    QString SysFolder() const { return GetModuleFolder() + QStringLiteral("TVTLSYS/"); }

    // TVTLSYS/<name>: appends its arguments, one line a run, to <name>.log and, when the last
    // argument names no file, makes a 16 x 15 icon there.
    void InstallEditor(const QString& name)
    {
        QDir().mkpath(SysFolder());
        WriteIcon(SysFolder() + QStringLiteral("blank.bmp"), qRgb(0, 0, 255));
        const QString path = SysFolder() + name;
        const QByteArray script = "#!/bin/sh\n"
                                  "log=\"$(dirname \"$0\")/$(basename \"$0\").log\"\n"
                                  "printf '%s|' \"$@\" >> \"$log\"; echo >> \"$log\"\n"
                                  "for last; do :; done\n"
                                  "[ -e \"$last\" ] || cp \"$(dirname \"$0\")/blank.bmp\" \"$last\"\n";
        WriteFile(path, script);
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    }
    // The runs of an editor, one "arg|arg|...|" line each.
    QStringList EditorRuns(const QString& name) const
    {
        const QString text = QString::fromUtf8(ReadFile(SysFolder() + name + QStringLiteral(".log")));
        return text.split(u'\n', Qt::SkipEmptyParts);
    }

    std::deque<QStringList> fileAnswers;
    std::vector<ui::FileDialogRequest> fileRequests;

private:
    ui::FileDialogAnswerer m_oldFiles;
};

}  // namespace groupstest
