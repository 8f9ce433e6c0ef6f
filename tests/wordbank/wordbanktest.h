/*
 * Gives each Word Bank test a fresh temporary folder as its category, helpers to write, read and
 * look up that folder's word file, and a list control loaded from it. SetUp sends every message
 * box to an answerer that records its text in boxes and returns the default answer. TearDown
 * destroys the list and then restores the earlier answerer.
 */
#pragma once
// What the Word Bank's tests share: a category folder of their own, word files written by hand,
// and message boxes answered and recorded.
#include "../support/qtprinters.h"
#include "commandfolders/wordbank/wordfile.h"
#include "commandfolders/wordbank/wordlistctrl.h"
#include "os/profile.h"
#include "ui/messagebox.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace wordtest {

class WordBankTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        folder = m_tmp.path() + u'/';
        // The earlier answerer is kept so TearDown can put it back, because this lambda captures
        // the fixture and must not outlive it.
        m_old = ui::setMessageBoxAnswerer([this](const ui::MessageBoxRequest& r) {
            boxes << r.text;
            return ui::defaultAnswer(r.type);
        });
    }
    void TearDown() override
    {
        // The list is destroyed while the recording answerer is still in place.
        list.reset();
        ui::setMessageBoxAnswerer(m_old);
    }

    QString File() const { return folder + QLatin1String(kWordBankFile); }
    void Write(const QByteArray& text)
    {
        os::FlushPrivateProfile(File());
        QFile f(File());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    QByteArray Read() const
    {
        QFile f(File());
        // A missing or unreadable file reads as an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString Value(const QString& section, const QString& key) const
    {
        return os::GetPrivateProfileString(section, key, QStringLiteral("<none>"), File());
    }
    CWordListCtrl* MakeList()
    {
        list = std::make_unique<CWordListCtrl>();
        list->SetFolderPath(folder);
        list->LoadWords();
        return list.get();
    }
    // The rows as "word|definition|height|angle".
    QStringList Rows() const
    {
        QStringList rows;
        for (int i = 0; i < list->RowCount(); ++i)
            rows << QStringList{list->CellText(i, 0), list->CellText(i, 1), list->CellText(i, 2), list->CellText(i, 3)}.join(u'|');
        return rows;
    }

    QString folder;
    QStringList boxes;
    std::unique_ptr<CWordListCtrl> list;

private:
    QTemporaryDir m_tmp;
    ui::MessageBoxAnswerer m_old;
};

}  // namespace wordtest
