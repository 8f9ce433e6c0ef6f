// The DIB tool of the Open command, built with AddressSanitizer: RLE files become plain bitmap
// files of the sizes the format gives, and hostile or cut files fail with their message without
// a read outside the mapped file.
#include "iconeditor/files/dibtool.h"
#include "ui/bmpreader.h"
#include "ui/messagebox.h"

#include "../support/bmpbuilder.h"
#include "workfolder.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace bmptest;

namespace {

QString ToolFile(const QString& name) { return icontest::WorkFile(QStringLiteral("dibtool"), name); }

QString WriteToolFile(const QString& name, const QByteArray& bytes)
{
    return icontest::WriteWorkFile(QStringLiteral("dibtool"), name, bytes);
}

QList<QRgb> Greys(int n)
{
    QList<QRgb> t;
    for (int i = 0; i < n; ++i)
        t.append(qRgb(i * 255 / std::max(1, n - 1), i * 255 / std::max(1, n - 1), i * 255 / std::max(1, n - 1)));
    return t;
}

// The pixel index a test picture has at (x, y), y counted from the top.
int Index(int x, int y, int colours) { return (x / 2 + y) % colours; }

// RLE8 or RLE4 data of a picture: each row as runs of two pixels, some of it as an absolute run,
// rows bottom-up, an end of line after each and the end mark.
QByteArray Rle(int w, int h, bool rle4)
{
    const int colours = rle4 ? 16 : 256;
    QByteArray d;
    for (int r = 0; r < h; ++r) {
        // RLE rows are stored bottom-up, so r = 0 encodes the picture's bottom row, y = h - 1.
        const int y = h - 1 - r;
        int x = 0;
        // An absolute run starts with 0 and its count; 4 pixels take 4 bytes in RLE8 and 2 in
        // RLE4, both even, so no padding byte is needed to keep the run word-aligned.
        if (w >= 4) {  // an absolute run of 4 pixels
            d.append('\0').append(char(4));
            if (rle4) {
                // RLE4 packs two pixels to a byte, the first in the high nibble.
                d.append(char(Index(0, y, colours) << 4 | Index(1, y, colours)));
                d.append(char(Index(2, y, colours) << 4 | Index(3, y, colours)));
            } else {
                for (int i = 0; i < 4; ++i)
                    d.append(char(Index(i, y, colours)));
            }
            x = 4;
        }
        // Runs start at even x, where Index gives x and x + 1 the same value; in RLE4 the byte
        // repeats v in both nibbles so both pixels of the run are v, and an odd width ends with a
        // run of 1.
        for (; x < w; x += 2) {
            const int n = std::min(2, w - x);
            const int v = Index(x, y, colours);
            d.append(char(n)).append(char(rle4 ? v << 4 | v : v));
        }
        // 0, 0 ends each row; 0, 1 after the last row ends the bitmap.
        d.append('\0').append('\0');
    }
    d.append('\0').append(char(1));
    return d;
}

Spec RleSpec(int w, int h, bool rle4)
{
    Spec s;
    s.width = w;
    s.height = h;
    s.bitCount = rle4 ? 4 : 8;
    s.compression = rle4 ? ui::BI_RLE4 : ui::BI_RLE8;
    s.table = Greys(rle4 ? 16 : 256);
    s.bits = Rle(w, h, rle4);
    // sizeImage counts the compressed bytes.
    s.sizeImage = uint32_t(s.bits.size());
    return s;
}

class DibToolTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Every message box is recorded and answered with OK, so tests can compare the texts and
        // nothing waits for an answer.
        ui::setMessageBoxAnswerer([this](const ui::MessageBoxRequest& r) {
            messages.append(r.text);
            return ui::IDOK;
        });
    }
    // Removes the answerer so it, and the fixture it captures, does not outlive the test.
    void TearDown() override { ui::setMessageBoxAnswerer({}); }

    // Converts the file and writes it: the bytes written.
    QByteArray Converted(const QString& path)
    {
        CDibTool tool;
        EXPECT_TRUE(tool.AttachMapFile(path, true));
        EXPECT_TRUE(tool.Uncompress());
        QBuffer out;
        // Writes into memory; EXPECT rather than ASSERT so a failure still returns whatever was
        // written.
        out.open(QIODevice::WriteOnly);
        EXPECT_TRUE(tool.Write(out));
        return out.data();
    }

    QStringList messages;
};

TEST_F(DibToolTest, RleFilesBecomePlainBitmapsWithTheirPixels)
{
    struct Case {
        int w, h;
        bool rle4;
        uint32_t imageSize;
        int fileSize;
        int stride;
    };
    // 32 x 32 RLE8 gives rows of 32 bytes, 1024 in all, after a 1024-byte table; 16 x 15 RLE4
    // gives 8-byte rows, 120 in all, after a 16-entry table of 64 bytes; 5 x 3 RLE4 gives 3 bytes
    // padded to 4, 12 in all.
    const Case cases[] = {
        {32, 32, false, 1024, 14 + 40 + 1024 + 1024, 32},  // 2102 bytes, bits at 1078
        {16, 15, true, 120, 14 + 40 + 64 + 120, 8},        // rows of 8 bytes
        {5, 3, true, 12, 14 + 40 + 64 + 12, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << (c.rle4 ? " RLE4" : " RLE8"));
        const QString path = WriteToolFile("rle.bmp", fileOf(RleSpec(c.w, c.h, c.rle4)));
        const QByteArray file = Converted(path);
        ASSERT_EQ(file.size(), c.fileSize);
        const ui::BmpResult read = ui::readBmp(file);
        ASSERT_TRUE(read.ok()) << read.reason.toStdString();
        EXPECT_EQ(read.bmp.header.compression, ui::BI_RGB);
        EXPECT_EQ(read.bmp.header.sizeImage, c.imageSize);
        EXPECT_EQ(read.bmp.header.sizeImage / uint32_t(c.h), uint32_t(c.stride));
        // The pixels come last: their offset is the file size less the image size.
        EXPECT_EQ(qFromLittleEndian<uint32_t>(file.constData() + kOffBits), uint32_t(file.size()) - c.imageSize);
        bool same = true;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                same = same && uchar(read.bmp.indices[y * c.w + x]) == Index(x, y, c.rle4 ? 16 : 256);
        EXPECT_TRUE(same);
    }
    // A successful conversion shows no message.
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(DibToolTest, ConvertingReleasesTheFileAndKeepsItUnchanged)
{
    const QByteArray bytes = fileOf(RleSpec(8, 4, false));
    const QString path = WriteToolFile("kept.bmp", bytes);
    CDibTool tool;
    ASSERT_TRUE(tool.AttachMapFile(path, true));
    EXPECT_TRUE(tool.IsMapped());
    EXPECT_EQ(tool.GetDimensions(), QSize(8, 4));
    ASSERT_TRUE(tool.Uncompress());
    // After Uncompress the mapping is released and the header says BI_RGB, 0.
    EXPECT_FALSE(tool.IsMapped());
    EXPECT_EQ(tool.GetInfoHeader()->biCompression, 0u);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Converting leaves the source file unchanged.
    EXPECT_EQ(f.readAll(), bytes);
}

TEST_F(DibToolTest, TheTableHasTheEntriesTheHeaderCountsAndTheBitsFollowIt)
{
    Spec s = RleSpec(4, 2, false);
    s.clrUsed = 20;
    s.table = Greys(20);
    // Two rows as absolute runs, the bottom one first.
    s.bits = QByteArray::fromHex("0004000102030000" "0004040506070000" "0001");
    s.sizeImage = uint32_t(s.bits.size());
    CDibTool tool;
    ASSERT_TRUE(tool.AttachMapFile(WriteToolFile("used20.bmp", fileOf(s)), true));
    // The table has the 20 entries clrUsed gives.
    EXPECT_EQ(tool.GetColourTableEntries(), 20);
    ASSERT_TRUE(tool.Uncompress());
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(tool.Write(out));
    // The written table keeps 20 entries, so the pixels start at 14 + 40 + 80 = 134, where the
    // editor's image writes all 256 entries.
    EXPECT_EQ(qFromLittleEndian<uint32_t>(out.data().constData() + kOffBits), 14u + 40 + 80);
    const ui::BmpResult read = ui::readBmp(out.data());
    ASSERT_TRUE(read.ok()) << read.reason.toStdString();
    EXPECT_EQ(read.bmp.indices, QByteArray::fromHex("04050607" "00010203"));
}

TEST_F(DibToolTest, BadFilesSayWhyAndLeaveNothingAttached)
{
    QByteArray os2 = fileOf(RleSpec(4, 4, false));
    // The header size field is set to 12, the OS/2 size.
    os2 = with32(os2, kInfoSize, 12);
    Spec runPastRow = RleSpec(4, 2, false);
    runPastRow.bits = QByteArray::fromHex("0501" "0000" "0001");
    runPastRow.sizeImage = uint32_t(runPastRow.bits.size());
    Spec deltaPastImage = RleSpec(4, 2, false);
    deltaPastImage.bits = QByteArray::fromHex("00020009" "0101" "0001");
    deltaPastImage.sizeImage = uint32_t(deltaPastImage.bits.size());
    Spec manyColours = RleSpec(4, 2, false);
    manyColours.clrUsed = 1000000;
    // The cut leaves 100 bytes of the 1024-byte table.
    QByteArray tableCut = fileOf(RleSpec(4, 2, false)).first(14 + 40 + 100);
    // Plain pixels: a few bytes with a small image size claiming a huge picture, and sides whose
    // rows overflow 64 bits when multiplied unchecked.
    Spec huge;
    huge.width = 20000;
    huge.height = 20000;
    huge.bitCount = 24;
    huge.bits = QByteArray(16, '\x7f');
    // 14 + 40 + 16 = 70 bytes against the 20000 * 20000 * 3 pixel bytes the sides claim.
    huge.sizeImage = 16;
    Spec widest;
    widest.width = 0x7fffffff;
    widest.height = 0x7fffffff;
    widest.bitCount = 32;

    struct Case {
        const char* name;
        QByteArray bytes;
        const char* attachMessage;  // null: attaches, and Uncompress fails
    };
    const Case cases[] = {
        {"empty", QByteArray(), "Empty bitmap file"},
        {"one byte", QByteArray("B"), "Invalid bitmap file"},
        {"text", QByteArray("Just some words, not a picture.\n"), "Invalid bitmap file"},
        {"signature only", QByteArray("BM"), "AttachMemory error"},
        {"OS/2 header", os2, "AttachMemory error"},
        {"colour count 10^6", fileOf(manyColours), "AttachMemory error"},
        {"table cut short", tableCut, "AttachMemory error"},
        {"20000 x 20000 in 70 bytes", fileOf(huge), "AttachMemory error"},
        {"sides of 2^31 - 1", fileOf(widest), "AttachMemory error"},
        {"run past the row end", fileOf(runPastRow), nullptr},
        {"delta past the image", fileOf(deltaPastImage), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        CDibTool tool;
        // Every case overwrites the same file.
        const bool attached = tool.AttachMapFile(WriteToolFile("bad.bmp", c.bytes), true);
        if (c.attachMessage) {
            EXPECT_FALSE(attached);
            EXPECT_EQ(messages, QStringList{QString::fromLatin1(c.attachMessage)});
            // A refused file leaves the tool with no header, no mapping and a size of 0 x 0.
            EXPECT_EQ(tool.GetInfoHeader(), nullptr);
            EXPECT_FALSE(tool.IsMapped());
            EXPECT_EQ(tool.GetDimensions(), QSize(0, 0));
        } else {
            ASSERT_TRUE(attached);
            // Files that attach but whose runs leave the picture fail in Uncompress, without a
            // message.
            EXPECT_FALSE(tool.Uncompress());
            EXPECT_NE(tool.GetInfoHeader(), nullptr);
            EXPECT_TRUE(messages.isEmpty());
        }
    }
    messages.clear();
    CDibTool missing;
    EXPECT_FALSE(missing.AttachMapFile(ToolFile("no such file.bmp"), true));
    // A file that does not exist gives the same message as an empty one.
    EXPECT_EQ(messages, QStringList{"Empty bitmap file"});
}

TEST_F(DibToolTest, OnlyFourAndEightBitPicturesConvert)
{
    Spec s;
    s.width = 2;
    s.height = 2;
    s.bitCount = 24;
    s.bits = rows(2, 2, 24, [](int x, int y) { return qRgb(x * 100, y * 100, 7); });
    CDibTool tool;
    ASSERT_TRUE(tool.AttachMapFile(WriteToolFile("rgb.bmp", fileOf(s)), true));
    // A 24-bit picture is refused and stays mapped.
    EXPECT_FALSE(tool.Uncompress());
    EXPECT_TRUE(tool.IsMapped());
}

TEST_F(DibToolTest, AFailedWriteSaysSo)
{
    CDibTool tool;
    ASSERT_TRUE(tool.AttachMapFile(WriteToolFile("w.bmp", fileOf(RleSpec(8, 2, false))), true));
    ASSERT_TRUE(tool.Uncompress());
    QFile full(QStringLiteral("/dev/full"));
    // Unbuffered, so /dev/full's error surfaces at the write call rather than at a later flush.
    ASSERT_TRUE(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    EXPECT_FALSE(tool.Write(full));
    EXPECT_EQ(messages, QStringList{"write error"});
}

TEST_F(DibToolTest, AReadOnlyFileOpens)
{
    const QString path = WriteToolFile("readonly.bmp", fileOf(RleSpec(8, 2, false)));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // Root is not stopped by file permissions, so the read-only case cannot be shown there.
    if (::geteuid() == 0)
        GTEST_SKIP() << "runs as root, whom the permission does not stop";
    CDibTool tool;
    EXPECT_TRUE(tool.AttachMapFile(path, true));
    EXPECT_TRUE(tool.Uncompress());
    EXPECT_TRUE(messages.isEmpty());
}

}  // namespace
