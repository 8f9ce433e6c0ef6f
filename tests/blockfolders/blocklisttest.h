/*
 * Gives each test its own temporary folder and, for the test's length, replaces the message box
 * answerer. Every box's text is appended to boxes, and each box takes the front of answers, or the
 * box type's default answer once that queue is empty. TearDown destroys the list before putting
 * the previous answerer back, then fails the test if any queued answer was never taken. MakeList
 * builds the list under test, and Names, Item and Columns read its rows back by name.
 */
#pragma once
// A fixture for the Block List's tests: a drawing folder of its own and message boxes answered
// from a queue and recorded.
#include "../support/qtprinters.h"
#include "bar/base/recordfields.h"
#include "blockfolders/blocklistctrl.h"
#include "blockfolders/insertsetting.h"
#include "blocklistfiles.h"
#include "cad/database.h"
#include "cad/editor.h"
#include "cad/entities.h"
#include "ui/messagebox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <deque>
#include <gtest/gtest.h>
#include <memory>

namespace blocklisttest {

class BlockListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        // Ends in a slash, so File can join a name straight on.
        m_folder = m_tmp.path() + u'/';
        m_oldAnswerer = ui::setMessageBoxAnswerer([this](const ui::MessageBoxRequest& request) {
            boxes << request.text;
            if (!answers.empty()) {
                const int answer = answers.front();
                answers.pop_front();
                return answer;
            }
            // An empty queue falls back on the default answer for the box's type, so a test queues
            // only the answers it cares about.
            return ui::defaultAnswer(request.type);
        });
        cad::clearCommandLineText();
    }
    void TearDown() override
    {
        // Destroyed while the recording answerer is still installed, so boxes shown as the list
        // goes away are recorded too.
        m_list.reset();
        ui::setMessageBoxAnswerer(m_oldAnswerer);
        // A leftover answer means the code asked fewer questions than the test queued.
        EXPECT_TRUE(answers.empty()) << answers.size() << " answer(s) never asked for";
    }

    QString Folder() const { return m_folder; }
    QString File(const QString& name) const { return m_folder + name; }

    // A list on the folder, created as the folder node creates it.
    CBlockListCtrl* MakeList(const QString& folder = {})
    {
        // Replaces, and so destroys, any list an earlier call made.
        m_list = std::make_unique<CBlockListCtrl>(0, QString(), nullptr);
        m_list->SetFolderPath(folder.isEmpty() ? m_folder : folder);
        m_list->SetImageSizes(32, 32, 16, 15);
        m_list->OnCreate();
        return m_list.get();
    }
    CBlockListCtrl* List() const { return m_list.get(); }

    QStringList Names() const
    {
        QStringList names;
        for (int i = 0; i < m_list->GetItemCount(); ++i)
            names << m_list->GetItemText(i);
        return names;
    }
    int Item(const QString& name) const
    {
        for (int i = 0; i < m_list->GetItemCount(); ++i)
            if (m_list->GetItemText(i) == name)
                return i;
        // -1 when no row has the name; Columns passes it on as it is.
        return -1;
    }
    QStringList Columns(const QString& name) const
    {
        QStringList columns;
        const int item = Item(name);
        // Column 0 is the name itself, so this yields kColumnCount - 1 texts.
        for (int c = 1; c < CBlockListCtrl::kColumnCount; ++c)
            columns << m_list->GetItemText(item, c);
        return columns;
    }

    QStringList boxes;
    std::deque<int> answers;

private:
    QTemporaryDir m_tmp;
    QString m_folder;
    std::unique_ptr<CBlockListCtrl> m_list;
    ui::MessageBoxAnswerer m_oldAnswerer;
};

}  // namespace blocklisttest
