/*
 * Tests that the file dialog functions hand their caption, folder and filter to an installed
 * answerer and return from the list it gives, that they run a real QFileDialog when none is
 * installed, and that pipe-separated system filters become Qt filters. The Answering helper
 * installs the answerer when built and removes it when destroyed, so a later test without one gets
 * the real dialog.
 */
#include "ui/filedialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Installs an answerer for one test and records what it was asked.
struct Answering {
    std::vector<ui::FileDialogRequest> asked;
    QStringList answer;
    Answering()
    {
        ui::setFileDialogAnswerer([this](const ui::FileDialogRequest& r) {
            asked.push_back(r);
            return answer;
        });
    }
    ~Answering() { ui::setFileDialogAnswerer({}); }
};

}  // namespace

TEST(FileDialogs, AnswererIsAskedWithTheRequest)
{
    Answering a;
    a.answer = {"/d/one.bmp", "/d/two.bmp"};
    // Functions that return one name give the answer's first entry, even for the save call.
    EXPECT_EQ(ui::getOpenFileName(nullptr, "Pick", "/d", "Bitmaps (*.bmp)"), "/d/one.bmp");
    EXPECT_EQ(ui::getOpenFileNames(nullptr, "Pick many"), a.answer);
    EXPECT_EQ(ui::getSaveFileName(nullptr, "Save as", "/d/x.reg"), "/d/one.bmp");
    a.answer = {"/d/folder/"};
    // The folder call drops the answer's trailing slash.
    EXPECT_EQ(ui::getExistingDirectory(nullptr, "Folder"), "/d/folder");
    ASSERT_EQ(a.asked.size(), 4u);
    EXPECT_EQ(a.asked[0].kind, ui::FileDialogKind::Open);
    EXPECT_EQ(a.asked[0].caption, "Pick");
    EXPECT_EQ(a.asked[0].dir, "/d");
    EXPECT_EQ(a.asked[0].filter, "Bitmaps (*.bmp)");
    EXPECT_EQ(a.asked[1].kind, ui::FileDialogKind::OpenMany);
    EXPECT_EQ(a.asked[2].kind, ui::FileDialogKind::Save);
    EXPECT_EQ(a.asked[3].kind, ui::FileDialogKind::Folder);

    // An empty answer stands for Cancel, and every call then returns an empty result.
    a.answer.clear();  // Cancel
    EXPECT_TRUE(ui::getOpenFileName(nullptr, "Pick").isEmpty());
    EXPECT_TRUE(ui::getOpenFileNames(nullptr, "Pick").isEmpty());
    EXPECT_TRUE(ui::getExistingDirectory(nullptr, "Folder").isEmpty());
}

TEST(FileDialogs, WithoutAnswererTheRealDialogRuns)
{
    const QString dir = QDir::tempPath() + "/dialog";
    QDir().mkpath(dir);
    QFile f(dir + "/chosen.bmp");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QStringList answer;
    // With no answerer installed, answerFileDialog returns false, which is what lets the real
    // dialog run below.
    ASSERT_FALSE(ui::answerFileDialog({}, &answer));
    // A zero-delay timer fires only once the dialog's modal loop is running, so the dialog is then
    // the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(dir + "/chosen.bmp");
        QMetaObject::invokeMethod(dialog, "accept");
    });
    // DontUseNativeDialog keeps the dialog a QFileDialog widget that the timer can find and
    // answer.
    EXPECT_EQ(ui::getOpenFileName(nullptr, "Pick", dir, "Bitmaps (*.bmp)", QFileDialog::DontUseNativeDialog),
              dir + "/chosen.bmp");
}

TEST(FileDialogs, SystemFiltersBecomeQtFilters)
{
    // Description and patterns alternate between pipes and an empty pair ends the list; semicolons
    // become spaces, `*.*` becomes `*`, a description without patterns in parentheses gets them
    // appended, and the patterns' case is kept.
    const struct { const char* system; const char* qt; } cases[] = {
        {"Bitmap Files (*.bmp)|*.bmp|All Files (*.*)|*.*||", "Bitmap Files (*.bmp);;All Files (*)"},
        {"Drawings|*.dwg;*.dxf||", "Drawings (*.dwg *.dxf)"},
        {"Lisp (*.lsp)|*.LSP|", "Lisp (*.LSP)"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::filterFromPatterns(c.system), c.qt) << c.system;
}
