#pragma once
// Drawings large in one way, written as DXF straight to a file, for the benchmarks of reading and
// writing drawings: a text of many bytes, a polyline or hatch of many vertices, many lines with
// extended data.
#include <QFile>
#include <QString>

#include <charconv>
#include <cstdint>
#include <functional>
#include <string>

// A DXF text written straight to a file, with handles counted up.
class DxfOut {
public:
    explicit DxfOut(const QString& path) : m_file(path) { m_file.open(QIODevice::WriteOnly); }
    ~DxfOut() { flush(); }
    void g(int code, const std::string& value)
    {
        m_buffer += std::to_string(code);
        m_buffer += '\n';
        m_buffer += value;
        m_buffer += '\n';
        if (m_buffer.size() > (1 << 20))
            flush();
    }
    std::string handle()
    {
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, ++m_handle, 16);
        return std::string(buf, r.ptr);
    }
    void line(const std::string& layer)
    {
        g(0, "LINE");
        g(5, handle());
        g(8, layer);
        for (int code : {10, 20, 30, 11, 21, 31})
            g(code, code == 11 ? "1.0" : "0.0");
    }
    void begin(const char* section)
    {
        g(0, "SECTION");
        g(2, section);
    }
    void end() { g(0, "ENDSEC"); }
    void table(const char* name, size_t count)
    {
        g(0, "TABLE");
        g(2, name);
        g(5, handle());
        g(70, std::to_string(count));
    }
    void block(const std::string& name, const std::function<void()>& content)
    {
        g(0, "BLOCK");
        g(5, handle());
        g(8, "0");
        g(2, name);
        g(70, "0");
        for (int code : {10, 20, 30})
            g(code, "0.0");
        g(3, name);
        content();
        g(0, "ENDBLK");
        g(5, handle());
        g(8, "0");
    }
    void blockRecords(size_t count, const std::function<std::string(size_t)>& name)
    {
        table("BLOCK_RECORD", count);
        for (size_t i = 0; i < count; ++i) {
            g(0, "BLOCK_RECORD");
            g(5, handle());
            g(2, name(i));
        }
        g(0, "ENDTAB");
    }
    void header()
    {
        begin("HEADER");
        g(9, "$ACADVER");
        g(1, "AC1015");
        end();
    }
    void finish() { g(0, "EOF"); }
    // A value written as it is, a piece at a time.
    void raw(const std::string& bytes)
    {
        m_buffer += bytes;
        if (m_buffer.size() > (1 << 20))
            flush();
    }

private:
    void flush()
    {
        m_file.write(m_buffer.data(), qint64(m_buffer.size()));
        m_buffer.clear();
    }
    QFile m_file;
    std::string m_buffer;
    uint64_t m_handle = 0x20;
};

// The head of a text of the only entity: at the origin, 2.5 high.
inline void BeginText(DxfOut& o, const char* type)
{
    o.header();
    o.begin("ENTITIES");
    o.g(0, type);
    o.g(5, o.handle());
    o.g(8, "0");
    for (int code : {10, 20, 30})
        o.g(code, "0.0");
    o.g(40, "2.5");
}

// One TEXT or MTEXT of about `bytes` bytes. The MTEXT has paragraphs of 28 bytes, in groups 3 of
// 250 bytes and a last group 1: 3,500 bytes are 125 paragraphs and 14 groups.
inline void WriteLongText(const QString& path, const char* type, size_t bytes)
{
    DxfOut o(path);
    BeginText(o, type);
    if (std::string(type) == "TEXT") {
        o.raw("1\n");
        const std::string piece = "a text of one hundred megabytes, ";
        for (size_t n = 0; n < bytes; n += piece.size())
            o.raw(piece);
        o.raw("\n");
    } else {
        std::string contents;
        for (int i = 0; i < 125; ++i)
            contents += "a paragraph of 28 bytes...\\P";
        for (size_t n = 0; n < bytes / 250; ++n)
            o.raw("3\n" + contents.substr((n % 14) * 250, 250) + "\n");
        o.g(1, "end");
    }
    o.end();
    o.finish();
}

// The vertices of the polyline and hatch drawings, as a writer of short numbers gives them.
inline void WriteVertices(DxfOut& o, size_t count)
{
    std::string piece;
    for (size_t i = 0; i < count; ++i) {
        piece += "10\n" + std::to_string(i % 1000 / 2) + (i % 2 ? ".5" : "") + "\n20\n" +
                 std::to_string(i / 1000 % 10) + "\n";
        if (piece.size() > (1 << 16)) {
            o.raw(piece);
            piece.clear();
        }
    }
    o.raw(piece);
}

// The head of the only entity, with its subclass markers.
inline void BeginEntity(DxfOut& o, const char* type, const char* subclass)
{
    o.header();
    o.begin("ENTITIES");
    o.g(0, type);
    o.g(5, o.handle());
    o.g(100, "AcDbEntity");
    o.g(8, "0");
    o.g(100, subclass);
}

inline void WriteLargePolyline(const QString& path, size_t vertices)
{
    DxfOut o(path);
    BeginEntity(o, "LWPOLYLINE", "AcDbPolyline");
    o.g(90, std::to_string(vertices));
    o.g(70, "0");
    WriteVertices(o, vertices);
    o.end();
    o.finish();
}

// A hatch whose one boundary is a polyline path of `points` points.
inline void WriteLargeHatch(const QString& path, size_t points)
{
    DxfOut o(path);
    BeginEntity(o, "HATCH", "AcDbHatch");
    for (int code : {10, 20, 30})
        o.g(code, "0.0");
    o.g(210, "0.0");
    o.g(220, "0.0");
    o.g(230, "1.0");
    o.g(2, "SOLID");
    o.g(70, "1");
    o.g(71, "0");
    o.g(91, "1");
    o.g(92, "2");  // a polyline path
    o.g(72, "0");
    o.g(73, "1");
    o.g(93, std::to_string(points));
    WriteVertices(o, points);
    o.g(97, "0");
    o.g(75, "0");
    o.g(76, "1");
    o.g(98, "0");
    o.end();
    o.finish();
}

// `count` lines, each with extended data of one application: eight strings.
inline void WriteXDataLines(const QString& path, size_t count)
{
    DxfOut o(path);
    o.header();
    o.begin("TABLES");
    o.table("APPID", 1);
    o.g(0, "APPID");
    o.g(5, o.handle());
    o.g(2, "BENCH_APP");
    o.g(70, "0");
    o.g(0, "ENDTAB");
    o.end();
    o.begin("ENTITIES");
    for (size_t i = 0; i < count; ++i) {
        o.g(0, "LINE");
        o.g(5, o.handle());
        o.g(100, "AcDbEntity");
        o.g(8, "0");
        o.g(100, "AcDbLine");
        const std::string x = std::to_string(i % 1000), y = std::to_string(i / 1000 % 1000);
        for (const auto& [code, value] : {std::pair{10, x},
                                          {20, y},
                                          {30, std::string("0.0")},
                                          {11, x + ".5"},
                                          {21, y + ".5"},
                                          {31, std::string("0.0")}})
            o.g(code, value);
        o.g(1001, "BENCH_APP");
        for (int k = 0; k < 8; ++k)
            o.g(1000,
                "part " + std::to_string(i) + ", property " + std::to_string(k) + " of eight, as long as a real one");
    }
    o.end();
    o.finish();
}
