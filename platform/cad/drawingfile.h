#pragma once
// Drawing files of the host: its own .dwg layout, and the preview picture.
//
// The .dwg layout (all numbers little-endian, unsigned 32-bit):
//
//   offset   size    content
//   0        6       version tag, ASCII: "AC1018" when written; AC1009, AC1012, AC1014, AC1015 and
//                    AC1018 are read
//   6        7       zero
//   13       4       P, the address of the preview area; the file's length when it has none
//   17       4       D, the address of the drawing
//   21       4       the length of the drawing
//   25       1       the layout version of the drawing: 4 binary groups with their scan ahead
//                    and direct records, polylines packed (written), 3 the same with polylines
//                    of five numbers a vertex, 2 the same without records, 1 binary groups
//                    without a scan and 0 DXF text (what earlier hosts wrote; read); a file of
//                    a later version is refused with a message that names it and the version
//   26       6       zero, up to P = 32
//   P        1       2, the number of preview entries
//   P+1      1       1, the code of the header entry
//   P+2      4       S = P + 19, the start of the header entry
//   P+6      4       L = 80, its length
//   P+10     1       2, the code of the picture entry
//   P+11     4       S + L, the start of the picture
//   P+15     4       the picture's length: 40 + 1024 + the image size
//   S        80      the header entry: zero
//   S+L      40      the picture's BITMAPINFOHEADER: size 40, width, height (positive: rows from
//                    the bottom), 1 plane, 8 bits per pixel, no compression, the image size,
//                    0, 0, 0 colours used (so 256), 0
//   S+L+40   1024    the palette, 256 entries blue, green, red, 0: the host's colours by number,
//                    entry 0 exact black (the background) and entry 7 exact white (the lines)
//   S+L+1064 ...     the pixels, one byte each, rows from the bottom, each padded to 4 bytes
//   D        ...     the drawing: the groups that its DXF text (dxf.h) would hold, one after the
//                    other, each as its code (signed, 32 bits), its kind (a byte) and its value:
//                    kind 0 a text (length, 32 bits, then the bytes, with no ^-pairs), kind 1 a
//                    real (IEEE double), kind 2 an integer (signed, 32 bits). Numbers are written
//                    as numbers, so that reading converts no text. In version 2 the groups
//                    begin with what a reader's first pass over them would learn, as groups
//                    too: "0 SCAN", the largest handle (5), the number of objects (90), each
//                    table as "0 TABLE" with its name (2) and handle (5), each block's BLOCK
//                    line as "0 BLOCK" and its groups, and "0 ENDSCAN"; the drawing is then read
//                    in one pass. In version 3 the common entities (lines, circles, arcs,
//                    lightweight polylines, texts, references without attributes) are direct
//                    records (files/dwgrecord.h): each a group of code 0 and kind 3 whose value
//                    (a length and bytes, as a text's) is the record; the scan is followed by
//                    the names that records give by index, a group of code 0 and kind 4. In
//                    version 4 a lightweight polyline's record holds its vertices packed.
//
// A thumbnail reader finds the picture by the address at byte 13, the entry count 2 followed by
// the code 1, the header entry's start and length, and the picture right after the header entry;
// it shows the picture with black and white swapped, black lines on white.
#include "cad/database.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <string>

namespace cad {

inline constexpr int kPreviewWidth = 180;
inline constexpr int kPreviewHeight = 120;
inline constexpr uint32_t kPreviewAddress = 32;
inline constexpr uint32_t kPreviewHeaderLength = 80;

// The version tags the host reads, and the one it writes.
bool isReadableVersionTag(const std::string& tag);
inline constexpr const char* kCurrentVersionTag = "AC1018";

// The preview of a drawing: its saved view window (else its extents) in white on black, no
// shades in between.
QImage makePreviewImage(const Database& db, const QSize& size = {kPreviewWidth, kPreviewHeight});
// The picture's data as the layout stores it: info header, palette and pixels (8 bits, the
// palette of the layout; every pixel that is not black becomes white).
QByteArray previewBitmap(const QImage& picture);
// Makes the preview and keeps it in the database (as the picture data above).
ErrorStatus makeDrawingPreview(Database* db);

// The preview data stored in a database by makeDrawingPreview or read with its file.
QByteArray drawingPreview(const Database& db);

// The whole file in the layout above.
ErrorStatus writeDrawingFile(const Database& db, const std::string& path, const SaveOptions& options = {});
// Reads a file of the layout (or a DXF file) into the database, replacing its content.
ErrorStatus readDrawingFile(Database& db, const std::string& path);

// Why the last drawing file that this thread read or wrote failed (the functions above, those of
// dxf.h, Database::readDwgFile and saveAs), in words for the host's messages: "the disk is full",
// "it is not a drawing this host reads", "the drawing is damaged (its record at byte 2104 is
// refused)", ...; empty after a success.
QString drawingFileProblem();
// The host's message for a drawing that could not be opened (status: what the read gave): that
// it is not there, else why it cannot be read.
QString drawingOpenFailure(const QString& path, ErrorStatus status);
// The host's message for a drawing name that leads to no file: that it cannot find it, or, where
// the system says more (a loop of symbolic links, a name too long), why it cannot be opened.
QString drawingNotFound(const QString& name);

}  // namespace cad
