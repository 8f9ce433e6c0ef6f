#include "cad/drawingfile.h"

#include "cad/database/databaseaccess.h"
#include "cad/dxf.h"
#include "cad/editor.h"
#include "cad/files/dxfsink.h"
#include "cad/files/dxfvalue.h"
#include "cad/render.h"
#include "os/files.h"

#include <QFile>
#include <QPainter>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace cad {

namespace {

void putU32(QByteArray& b, int at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// The layout versions of the drawing after the header: DXF text (files of earlier hosts), binary
// groups (read twice), binary groups with their scan ahead (read once), those with the common
// entities as direct records (dwgrecord.h), and those whose polylines are packed records.
constexpr uint8_t kTextLayout = 0, kBinaryLayout = 1, kScannedLayout = 2, kRecordLayout = 3, kPackedLayout = 4;
constexpr int kLayoutVersionAt = 25;

uint32_t getU32(const QByteArray& b, qsizetype at)
{
    if (at < 0 || at + 4 > b.size())
        return 0;
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

constexpr int kWhiteIndex = 7;

struct Problem {
    FileProblem kind = FileProblem::None;
    int error = 0;
    int64_t at = -1;
};
thread_local Problem t_problem;

// A system error in the words of the host's messages.
QString systemErrorText(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT: return QStringLiteral("the disk is full");
    case EROFS: return QStringLiteral("the disk is read-only");
    case EACCES:
    case EPERM: return QStringLiteral("access is denied");
    case EISDIR: return QStringLiteral("it is a folder");
    case ENOTDIR: return QStringLiteral("a part of its path is a file, not a folder");
    case ENOENT: return QStringLiteral("its folder does not exist");
    case ENAMETOOLONG: return QStringLiteral("its name is too long");
    case ELOOP: return QStringLiteral("its path runs in a loop of symbolic links");
    case EIO: return QStringLiteral("the disk reported an input/output error");
    default: return QString::fromLocal8Bit(std::strerror(error));
    }
}

// Whether the 32 bytes a file starts with are the header of the layout (whatever they say of its
// length): the zero bytes where the layout has them, the drawing after the header.
bool isOurHeader(const QByteArray& head, uint32_t drawingAt)
{
    if (head.size() < 25 || drawingAt < 25)
        return false;
    for (int i = 6; i < 13; ++i)
        if (head[i] != 0)
            return false;
    for (qsizetype i = kLayoutVersionAt + 1; i < std::min<qsizetype>(head.size(), drawingAt); ++i)
        if (head[i] != 0)
            return false;
    return true;
}

}  // namespace

bool openDrawingForReading(QFile& f, const std::string& path, ErrorStatus& status)
{
    // Without waiting: opening a named pipe would wait for a writer that may never come.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    const bool stated = fd >= 0 && ::fstat(fd, &st) == 0;
    if (stated && S_ISDIR(st.st_mode)) {
        ::close(fd);
        errno = EISDIR;
    } else if (stated && !S_ISREG(st.st_mode)) {
        // A pipe, a socket or a device holds no drawing, and reading one may never end.
        ::close(fd);
        status = ErrorStatus::eFileAccessErr;
        noteFileProblem(FileProblem::NotADrawing);
        return false;
    } else if (fd >= 0 && f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        return true;
    } else if (fd >= 0) {
        ::close(fd);
        errno = EIO;
    }
    status = errno == ENOENT ? ErrorStatus::eFileNotFound : ErrorStatus::eFileAccessErr;
    noteFileProblem(FileProblem::System, errno);
    return false;
}

namespace {

bool endsWithDxf(const std::string& path)
{
    if (path.size() < 4)
        return false;
    std::string ext = path.substr(path.size() - 4);
    for (char& c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".dxf";
}

}  // namespace

bool isReadableVersionTag(const std::string& tag)
{
    for (const char* t : {"AC1009", "AC1012", "AC1014", "AC1015", "AC1018"})
        if (tag == t)
            return true;
    return false;
}

namespace {

// The preview, framed by the drawing's extents when no view is kept (`extents`, when the caller
// measured them already).
QImage previewImage(const Database& db, const QSize& size, const Extents3d* extents)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::black);
    const auto& window = db.viewWindow();
    const ViewTransform view = window && window->isValid()
                                   ? ViewTransform::zoomExtents(*window, size, 0)
                                   : ViewTransform::zoomExtents(extents ? *extents : db.extents(), size, 0.05);
    PaintOptions opt;
    opt.background = Qt::black;
    opt.foreground = Qt::white;
    opt.monochrome = true;
    opt.antialias = false;
    QPainter p(&img);
    paintDatabase(p, db, view, opt);
    p.end();
    // Exact white on exact black: whatever a font's edges left becomes one or the other.
    for (int y = 0; y < img.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            row[x] = qGray(row[x]) >= 96 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
    return img;
}

}  // namespace

QImage makePreviewImage(const Database& db, const QSize& size) { return previewImage(db, size, nullptr); }

QByteArray previewBitmap(const QImage& picture)
{
    const int w = picture.width(), h = picture.height();
    const int stride = (w + 3) / 4 * 4;
    const uint32_t imageSize = uint32_t(stride) * uint32_t(h);
    QByteArray b(40 + 1024 + int(imageSize), '\0');
    putU32(b, 0, 40);
    putU32(b, 4, uint32_t(w));
    putU32(b, 8, uint32_t(h));
    b[12] = 1;   // planes
    b[14] = 8;   // bits per pixel
    putU32(b, 16, 0);  // no compression
    putU32(b, 20, imageSize);
    for (int i = 0; i < 256; ++i) {
        QColor c = i == 0 ? QColor(0, 0, 0) : colorOfIndex(i, QColor(255, 255, 255));
        if (i != 0 && i != kWhiteIndex && c == QColor(0, 0, 0))
            c = QColor(1, 1, 1);  // only entry 0 is the background
        if (i != kWhiteIndex && c == QColor(255, 255, 255))
            c = QColor(254, 254, 254);  // only entry 7 is the lines
        b[40 + 4 * i] = char(c.blue());
        b[40 + 4 * i + 1] = char(c.green());
        b[40 + 4 * i + 2] = char(c.red());
    }
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(h - 1 - y));
        char* out = b.data() + 1064 + y * stride;
        for (int x = 0; x < w; ++x)
            out[x] = char((row[x] & 0xFFFFFF) != 0 ? kWhiteIndex : 0);
    }
    return b;
}

ErrorStatus makeDrawingPreview(Database* db)
{
    if (!db)
        return ErrorStatus::eNullObjectId;
    DatabaseAccess::preview(*db) = previewBitmap(makePreviewImage(*db)).toStdString();
    return ErrorStatus::eOk;
}

QByteArray drawingPreview(const Database& db) { return QByteArray::fromStdString(DatabaseAccess::preview(db)); }

namespace {

// What a .dwg save makes beside the drawing's groups, on a thread of its own while they are
// written (both only read the drawing): the drawing's extents, which its header gives and which
// frame the preview, then the preview. Where no thread can be had, they are made at once.
class MadeAside {
public:
    MadeAside(const Database& db, bool withPreview) : m_extents(m_measured.get_future().share())
    {
        const auto make = [this, &db, withPreview] {
            bool measured = false;
            try {
                const Extents3d extents = db.extents();
                m_measured.set_value(extents);
                measured = true;
                if (withPreview)
                    m_preview = previewBitmap(previewImage(db, {kPreviewWidth, kPreviewHeight}, &extents));
            } catch (...) {
                // (Given to the save, as if it had been made there.)
                if (!measured)
                    m_measured.set_exception(std::current_exception());
                m_failed = std::current_exception();
            }
        };
        try {
            m_thread = std::thread(make);
        } catch (const std::system_error&) {
            make();
        }
    }
    ~MadeAside() { join(); }
    MadeAside(const MadeAside&) = delete;
    MadeAside& operator=(const MadeAside&) = delete;

    Extents3d extents() const { return m_extents.get(); }
    const QByteArray& preview()
    {
        join();
        if (m_failed)
            std::rethrow_exception(m_failed);
        return m_preview;
    }

private:
    void join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    std::promise<Extents3d> m_measured;
    std::shared_future<Extents3d> m_extents;
    QByteArray m_preview;
    std::exception_ptr m_failed;
    std::thread m_thread;  // last: started once the rest is there
};

// What goes ahead of a drawing's groups of `size` bytes in the host's .dwg layout: the version,
// the addresses and the preview bitmap (when the options ask for one). The groups follow it, or
// start at `groupsAt` when given (what lies between is no part of the drawing).
QByteArray layoutHead(const SaveOptions& options, uint64_t size, const QByteArray& bmp, uint64_t groupsAt = 0)
{
    const std::string& tag = options.versionTag;
    QByteArray out(int(kPreviewAddress), '\0');
    std::memcpy(out.data(), tag.data(), 6);
    out[kLayoutVersionAt] = char(kPackedLayout);
    if (options.withPreview) {
        const uint32_t p = kPreviewAddress, s = p + 19, l = kPreviewHeaderLength;
        QByteArray area(19 + int(l), '\0');
        area[0] = 2;
        area[1] = 1;
        putU32(area, 2, s);
        putU32(area, 6, l);
        area[10] = 2;
        putU32(area, 11, s + l);
        putU32(area, 15, uint32_t(bmp.size()));
        out += area;
        out += bmp;
        putU32(out, 13, p);
    }
    const uint32_t d = uint32_t(std::max<uint64_t>(groupsAt, uint64_t(out.size())));
    if (!options.withPreview)
        putU32(out, 13, uint32_t(d + size));  // no preview: the address is the end of the file
    putU32(out, 17, d);
    putU32(out, 21, uint32_t(size));
    return out;
}

// Where a large drawing's groups start in its file, written as they are made: after room for what
// goes ahead of them (the layout's head, the preview, the scan and the header), known only once
// they are written. What of the room is left over stays a hole in the file; what does not fit
// moves the groups on.
constexpr uint64_t kLargeGroupsAt = uint64_t(128) << 10;

// Moves the n bytes of the file at `from` on by `by` bytes, the last first, so that none is
// overwritten before it is read; false with errno set when a read or a write fails.
bool moveOn(int fd, uint64_t from, uint64_t n, uint64_t by)
{
    std::string chunk(size_t(std::min<uint64_t>(n, uint64_t(1) << 20)), '\0');
    for (uint64_t end = n; end > 0;) {
        const uint64_t start = end - std::min<uint64_t>(end, chunk.size());
        if (!os::readAllAt(fd, chunk.data(), size_t(end - start), from + start) ||
            !os::writeAllAt(fd, chunk.data(), size_t(end - start), from + start + by))
            return false;
        end = start;
    }
    return true;
}

}  // namespace

ErrorStatus writeDrawingFile(const Database& db, const std::string& path, const SaveOptions& options)
{
    noteFileProblem(FileProblem::None);
    const std::string& tag = options.versionTag;
    if (tag.size() != 6 || tag.compare(0, 4, "AC10") != 0)
        return ErrorStatus::eInvalidDwgVersion;
    if (db.blockTableId().isNull())
        return ErrorStatus::eInvalidInput;
    // A large drawing's groups go straight into the file, at kLargeGroupsAt; a small one's are
    // written once what goes ahead of them is known.
    ErrorStatus refused = ErrorStatus::eOk;
    const ErrorStatus es = writeFileNoted(path, [&](int fd) {
        DxfSink body(fd, DxfSink::WhenLarge{kLargeGroupsAt});
        std::string head, ahead;
        MadeAside aside(db, options.withPreview);
        const ErrorStatus groups = writeDxfBinary(db, body, head, ahead, [&aside] { return aside.extents(); });
        if (body.failed()) {
            errno = body.error();
            return false;
        }
        if (groups != ErrorStatus::eOk) {
            refused = groups;
            errno = EINVAL;
            return false;
        }
        const QByteArray& preview = aside.preview();
        const uint64_t size = ahead.size() + head.size() + body.size();
        if (!body.spilled()) {
            const QByteArray out = layoutHead(options, size, preview);
            return os::writeAll(fd, out.constData(), size_t(out.size())) && os::writeAll(fd, ahead.data(), ahead.size())
                   && os::writeAll(fd, head.data(), head.size())
                   && os::writeAll(fd, body.buffer().data(), body.buffer().size());
        }
        // What goes ahead of the groups ends where they start, after the layout's head.
        const uint64_t before = ahead.size() + head.size();
        const uint64_t least = uint64_t(layoutHead(options, 0, preview).size()) + before;
        uint64_t bodyAt = kLargeGroupsAt;
        if (least > bodyAt) {
            if (!moveOn(fd, bodyAt, body.size(), least - bodyAt))
                return false;
            bodyAt = least;
        }
        const uint64_t groupsAt = bodyAt - before;
        const QByteArray out = layoutHead(options, size, preview, groupsAt);
        return os::writeAllAt(fd, out.constData(), size_t(out.size()), 0)
               && os::writeAllAt(fd, ahead.data(), ahead.size(), groupsAt)
               && os::writeAllAt(fd, head.data(), head.size(), groupsAt + ahead.size());
    });
    if (refused != ErrorStatus::eOk) {
        noteFileProblem(FileProblem::None);
        return refused;
    }
    return es;
}


ErrorStatus readDrawingFile(Database& db, const std::string& path)
{
    noteFileProblem(FileProblem::None);
    QFile f;
    ErrorStatus status = ErrorStatus::eOk;
    if (!openDrawingForReading(f, path, status))
        return status;
    const qint64 size = f.size();
    const QByteArray head = f.read(kPreviewAddress);
    if (!head.startsWith("AC10")) {
        // A DXF file, whatever its name says.
        f.seek(0);
        const ErrorStatus es = readDxfGroups(db, f, size, GroupForm::Text);
        if (es == ErrorStatus::eOk)
            db.setFileName(path);
        return es;
    }
    const uint32_t d = getU32(head, 17), len = getU32(head, 21);
    // The .dwg of another program, a release the host never wrote, or a file cut in its header.
    const auto refuse = [&](ErrorStatus es) {
        noteFileProblem(isOurHeader(head, d) ? FileProblem::Damaged : FileProblem::NotADrawing);
        return es;
    };
    if (head.size() < 25)
        return refuse(ErrorStatus::eBadDwgHeader);
    const std::string tag = head.left(6).toStdString();
    if (!isReadableVersionTag(tag)) {
        noteFileProblem(FileProblem::NotADrawing);
        return ErrorStatus::eInvalidDwgVersion;
    }
    if (d < 25 || qint64(d) + qint64(len) > size)
        return refuse(ErrorStatus::eBadDwgHeader);
    // The version byte is the header's only when the drawing starts after it.
    const uint8_t layout = d > uint32_t(kLayoutVersionAt) ? uint8_t(head[kLayoutVersionAt]) : kTextLayout;
    if (layout > kPackedLayout) {
        print(QStringLiteral("\nThe drawing %1 is in version %2 of the host's .dwg layout, which this host does not read.")
                  .arg(QString::fromStdString(path))
                  .arg(layout));
        noteFileProblem(FileProblem::NotADrawing);
        return ErrorStatus::eInvalidDwgVersion;
    }
    f.seek(d);
    const GroupForm form = layout == kTextLayout      ? GroupForm::Text
                           : layout == kBinaryLayout  ? GroupForm::Binary
                           : layout == kScannedLayout ? GroupForm::ScannedBinary
                                                      : GroupForm::Records;
    if (ErrorStatus es = readDxfGroups(db, f, len, form); es != ErrorStatus::eOk)
        return es;
    db.setOriginalVersion(tag);
    db.setFileName(path);
    // Keep the file's preview picture with the drawing.
    const uint32_t p = getU32(head, 13);
    if (qint64(p) + 19 <= size && f.seek(p)) {
        const QByteArray area = f.read(19);
        if (area.size() == 19 && area[0] == 2 && area[1] == 1) {
            const uint32_t s = getU32(area, 2), l = getU32(area, 6), bl = getU32(area, 15);
            if (qint64(s) + l + bl <= size && f.seek(qint64(s) + l))
                DatabaseAccess::preview(db) = f.read(bl).toStdString();
        }
    }
    return ErrorStatus::eOk;
}

ErrorStatus Database::readDwgFile(const std::string& path) { return readDrawingFile(*this, path); }

void noteFileProblem(FileProblem kind, int error, int64_t at) { t_problem = {kind, error, at}; }

ErrorStatus writeFileNoted(const std::string& path, const QByteArray& content)
{
    return writeFileNoted(path, [&content](int fd) { return os::writeAll(fd, content.constData(), size_t(content.size())); });
}

ErrorStatus writeFileNoted(const std::string& path, const std::function<bool(int fd)>& fill)
{
    if (!os::replaceFileWith(QString::fromStdString(path), fill)) {
        noteFileProblem(FileProblem::System, errno);
        return ErrorStatus::eFileAccessErr;
    }
    noteFileProblem(FileProblem::None);
    return ErrorStatus::eOk;
}

QString drawingFileProblem()
{
    switch (t_problem.kind) {
    case FileProblem::None: break;
    case FileProblem::System: return systemErrorText(t_problem.error);
    case FileProblem::NotADrawing: return QStringLiteral("it is not a drawing this host reads");
    case FileProblem::Damaged:
        if (t_problem.at >= 0)
            return QStringLiteral("the drawing is damaged (its record at byte %1 is refused)").arg(t_problem.at);
        return QStringLiteral("the drawing is damaged");
    case FileProblem::CutShort:
        return QStringLiteral("the drawing is damaged (it ends at line %1, before its end)").arg(t_problem.at);
    case FileProblem::DamagedLine: return QStringLiteral("the drawing is damaged (its line %1 is refused)").arg(t_problem.at);
    }
    return {};
}

QString drawingOpenFailure(const QString& path, ErrorStatus status)
{
    if (status == ErrorStatus::eFileNotFound)
        return QStringLiteral("\nCannot find drawing \"%1\".").arg(path);
    const QString why = drawingFileProblem();
    if (why.isEmpty())
        return QStringLiteral("\nCannot open drawing \"%1\".").arg(path);
    return QStringLiteral("\nCannot open drawing \"%1\": %2.").arg(path, why);
}

QString drawingNotFound(const QString& name)
{
    struct stat st;
    if (::stat(QFile::encodeName(name).constData(), &st) != 0 && errno != ENOENT) {
        noteFileProblem(FileProblem::System, errno);
        return drawingOpenFailure(name, ErrorStatus::eFileAccessErr);
    }
    return QStringLiteral("\nCannot find drawing \"%1\".").arg(name);
}

ErrorStatus Database::saveAs(const std::string& path, const SaveOptions& options)
{
    ErrorStatus es;
    if (endsWithDxf(path)) {
        es = writeDxfFile(*this, path);
    } else {
        es = writeDrawingFile(*this, path, options);
    }
    if (es == ErrorStatus::eOk) {
        m_fileName = path;
        if (!endsWithDxf(path))
            m_version = options.versionTag;
        // A drawing of a version the writer has no form of is now of the one it was written in.
        if (const std::string written = writtenDxfVersion(*this); written != m_dxfVersion) {
            if (!m_dxfVersion.empty())
                print(QStringLiteral("\nThe drawing of version %1 was saved in version %2.")
                          .arg(QString::fromStdString(m_dxfVersion), QString::fromStdString(written)));
            m_dxfVersion = written;
        }
    }
    return es;
}

}  // namespace cad
