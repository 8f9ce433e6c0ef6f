#pragma once
// CDibTool: a device-independent bitmap held in memory for the Open command. It maps a bitmap
// file, tells whether its bits are run-length encoded, turns 4- and 8-bit RLE bits into plain
// rows, and writes the result as a bitmap file, which the editor's own reader then loads.
//
// The file is mapped read-only and private, so a read-only file opens and the file is never
// written. Nothing in it is trusted: the header, the colour table and the bits must lie inside
// the file, the colour count must fit the bit count, and the runs are decoded by the system's
// bounded reader (ui::readDib), which refuses runs past their row or the picture.
#include "iconeditor/image/dibsection.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QSize>
#include <QString>

#include <cstdint>

class QIODevice;

class CDibTool {
public:
    CDibTool() = default;
    ~CDibTool() { Empty(); }
    CDibTool(const CDibTool&) = delete;
    CDibTool& operator=(const CDibTool&) = delete;

    // Maps the file and attaches the header behind its 14-byte file header. On failure a message
    // box says why ("Empty bitmap file", "Invalid bitmap file", "AttachMemory error") and the
    // tool holds nothing. `share` is kept for callers: a private read-only mapping never keeps
    // others from writing or reading the file.
    bool AttachMapFile(const QString& path, bool share);
    // Attaches a packed bitmap (the info header, the colour table and the bits) that stays owned
    // by the caller; "AttachMemory error" when it does not hold a bitmap.
    bool AttachMemory(QByteArrayView packed);

    // The info header; null without a bitmap.
    const BITMAPINFOHEADER* GetInfoHeader() const { return m_hasHeader ? &m_header : nullptr; }
    // Width and height of the header, (0, 0) without one.
    QSize GetDimensions() const;
    int GetColourTableEntries() const { return m_entries; }
    uint32_t GetImageSize() const { return m_imageSize; }
    bool IsMapped() const { return m_view != nullptr; }

    // Turns the bits of a 4- or 8-bit bitmap (RLE or plain) into plain rows: the tool then owns
    // a header without compression, its colour table and the rows, and the file is released.
    // False, leaving the tool as it was, for other bit counts and for runs that do not decode.
    bool Uncompress();

    // Writes the bitmap as a file (file header, info header, colour table, bits); "write error"
    // and false when the device does not take every byte.
    bool Write(QIODevice& file);

    // Releases the mapped file and everything owned.
    void Empty();

    // The message of a file that holds no bitmap the editor can take ("AttachMemory error").
    static void ReportNoBitmap();

private:
    static void Message(const QString& text);
    void CloseMapFile();
    bool ComputeMetrics();
    void ComputePaletteSize(int bitCount);

    bool m_hasHeader = false;
    BITMAPINFOHEADER m_header{};
    QByteArrayView m_colourTable;  // 4 bytes an entry, inside the mapped file or m_ownedInfo
    QByteArrayView m_bits;         // m_imageSize bytes right after the colour table
    uint32_t m_imageSize = 0;
    int m_entries = 0;

    QByteArray m_ownedInfo;  // header and colour table after Uncompress
    QByteArray m_ownedBits;

    QFile m_file;
    uchar* m_view = nullptr;
    qint64 m_viewSize = 0;
};
