#pragma once
// A fixture for the Block List's tests: a drawing folder of its own, drawings written by the
// host's drawing-file writer (or made small by hand), settings files, and message boxes answered
// from a queue and recorded.
#include "blocklistctrl.h"
#include "cad/database.h"
#include "cad/editor.h"
#include "cad/entities.h"
#include "insertsetting.h"
#include "recordfields.h"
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

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace blocklisttest {

inline void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

inline QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A drawing of `lines` lines fanning out from the origin and a circle of radius `radius`, written
// by the host as its .dwg with a preview.
inline void WriteDrawing(const QString& path, int lines, double radius)
{
    cad::Database db;
    {
        cad::ObjectPtr<cad::BlockTableRecord> ms(db.modelSpaceId(), cad::OpenMode::ForWrite);
        for (int i = 0; i < lines; ++i) {
            const double a = i * 3.14159 / std::max(1, lines);
            auto* line = new cad::Line({0, 0, 0}, {100 * std::cos(a), 100 * std::sin(a), 0});
            ASSERT_EQ(ms->appendAcDbEntity(line), cad::Es::eOk);
            line->close();
        }
        if (radius > 0) {
            auto* circle = new cad::Circle({0, 0, 0}, {0, 0, 1}, radius);
            ASSERT_EQ(ms->appendAcDbEntity(circle), cad::Es::eOk);
            circle->close();
        }
    }
    ASSERT_EQ(db.saveAs(path.toStdString()), cad::Es::eOk);
}

// A small file of the drawing layout whose preview is a 4 x 4 picture of one colour index.
inline QByteArray TinyDrawing(uint8_t colorIndex)
{
    auto put32 = [](QByteArray& b, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.append(char((v >> (8 * i)) & 0xFF));
    };
    QByteArray b("AC1018");
    b.append(QByteArray(7, '\0'));
    put32(b, 32);  // the preview area
    b.append(QByteArray(32 - b.size(), '\0'));
    b.append(char(2));
    b.append(char(1));
    put32(b, 32 + 19);
    put32(b, 80);
    b.append(char(2));
    put32(b, 32 + 19 + 80);
    put32(b, 40 + 1024 + 16);
    b.append(QByteArray(80, '\0'));
    put32(b, 40);
    put32(b, 4);
    put32(b, 4);
    b.append(char(1)).append(char(0)).append(char(8)).append(char(0));
    put32(b, 0);
    put32(b, 16);
    b.append(QByteArray(16, '\0'));
    for (int i = 0; i < 256; ++i) {
        const char v = char(i == 7 ? 255 : i);
        b.append(v).append(v).append(v).append('\0');
    }
    b.append(QByteArray(16, char(colorIndex)));
    b.append("0\nEOF\n");
    return b;
}

inline InsertSetting Setting(int trim, int explode, int askScale, double scale, int askAngle, double angle, int showText,
                             const char* script)
{
    InsertSetting s;
    std::memset(&s, 0, sizeof s);
    s.trim = trim;
    s.explode = explode;
    s.askScale = askScale;
    s.scaleX = s.scaleY = s.scaleZ = scale;
    s.askAngle = askAngle;
    s.angle = angle;
    s.showText = showText;
    s.uniformScale = 1;
    s.useDwgData = 1;
    SetTextField(s.script, QString::fromUtf8(script));
    return s;
}

inline void WriteBom(const QString& path, const char* id)
{
    QByteArray record(512, '\0');
    record.replace(0, int(std::strlen(id)), id);
    WriteBytes(path, record);
}

class BlockListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        m_folder = m_tmp.path() + u'/';
        m_oldAnswerer = ui::setMessageBoxAnswerer([this](const ui::MessageBoxRequest& request) {
            boxes << request.text;
            if (!answers.empty()) {
                const int answer = answers.front();
                answers.pop_front();
                return answer;
            }
            return ui::defaultAnswer(request.type);
        });
        cad::clearCommandLineText();
    }
    void TearDown() override
    {
        m_list.reset();
        ui::setMessageBoxAnswerer(m_oldAnswerer);
        EXPECT_TRUE(answers.empty()) << answers.size() << " answer(s) never asked for";
    }

    QString Folder() const { return m_folder; }
    QString File(const QString& name) const { return m_folder + name; }

    // A list on the folder, created as the folder node creates it.
    CBlockListCtrl* MakeList(const QString& folder = {})
    {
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
        return -1;
    }
    QStringList Columns(const QString& name) const
    {
        QStringList columns;
        const int item = Item(name);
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
