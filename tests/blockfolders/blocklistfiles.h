#pragma once
// Files for the Block List's tests: drawings written by the host's drawing-file writer (or made
// small by hand), settings files and BOM records.
#include "bar/base/recordfields.h"
#include "blockfolders/insertsetting.h"
#include "cad/database.h"
#include "cad/entities.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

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

}  // namespace blocklisttest
