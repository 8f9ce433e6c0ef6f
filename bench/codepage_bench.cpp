// The code-page conversion of tvkodrin on the same bytes as glibc's iconv program: 100,000 texts
// of 10 to 250 bytes, converted one by one and as one block, against `iconv -f CP950 -t CP936`
// (mode 2) and `iconv -f CP936 -t CP950` (mode 0, which also maps simplified characters to
// traditional ones) on the block; and the host's own decoding and encoding of the same Big5 texts,
// one by one, as it shows and stores a drawing's texts. MB/s of input in each row.
//   build/bench/bench_codepage [--benchmark_...]
#include "cad/drawingtext.h"
#include "codeconv/textconverter.h"
#include "os/process.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kTexts = 100000;

struct Corpus {
    std::vector<std::string> texts;
    std::string block;  // the texts, one a line
    QString file;       // the block on disk, for the iconv program
};

QTemporaryDir* g_dir = nullptr;
Corpus g_big5, g_gbk;

// Texts of 10 to 250 bytes: mostly double-byte characters from the given lead and trail ranges,
// some ASCII words and digits, as drawing texts hold them.
Corpus makeCorpus(unsigned seed, int leadFirst, int leadLast, const std::vector<std::pair<int, int>>& trails,
                  const QString& name)
{
    std::mt19937 random(seed);
    const auto pick = [&random](int first, int last) { return std::uniform_int_distribution<int>(first, last)(random); };
    Corpus corpus;
    corpus.texts.reserve(kTexts);
    for (int i = 0; i < kTexts; ++i) {
        const size_t length = size_t(pick(10, 250));
        std::string text;
        while (text.size() + 2 <= length) {
            if (pick(0, 9) == 0) {
                text += char(pick('0', 'z'));
                continue;
            }
            const auto& range = trails[size_t(pick(0, int(trails.size()) - 1))];
            text += char(pick(leadFirst, leadLast));
            text += char(pick(range.first, range.second));
        }
        if (text.size() < length)
            text += ' ';
        corpus.block += text;
        corpus.block += '\n';
        corpus.texts.push_back(std::move(text));
    }
    corpus.file = g_dir->path() + QLatin1Char('/') + name;
    QFile out(corpus.file);
    if (out.open(QIODevice::WriteOnly))
        out.write(corpus.block.data(), qint64(corpus.block.size()));
    return corpus;
}

QString configFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/TVTLSYS/");
}

void convertTexts(benchmark::State& state, int mode, const Corpus& corpus)
{
    const kodrin::TextConverter converter(mode, configFolder());
    if (!converter.isOpen()) {
        state.SkipWithError(converter.errorText().toStdString().c_str());
        return;
    }
    size_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& text : corpus.texts) {
            benchmark::DoNotOptimize(converter.ConvertText(text));
            bytes += text.size();
        }
    }
    state.SetBytesProcessed(int64_t(bytes));
}

void convertBlock(benchmark::State& state, int mode, const Corpus& corpus)
{
    const kodrin::TextConverter converter(mode, configFolder());
    if (!converter.isOpen()) {
        state.SkipWithError(converter.errorText().toStdString().c_str());
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(converter.ConvertText(corpus.block));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(corpus.block.size()));
}

void iconvProgram(benchmark::State& state, const char* from, const char* to, const Corpus& corpus)
{
    const QString out = corpus.file + QStringLiteral(".out");
    for (auto _ : state) {
        const os::ProcessResult r = os::runProgram({QStringLiteral("iconv"), QStringLiteral("-c"),
                                                    QStringLiteral("-f"), QString::fromLatin1(from),
                                                    QStringLiteral("-t"), QString::fromLatin1(to),
                                                    QStringLiteral("-o"), out, corpus.file});
        if (!r.started || r.exitCode != 0) {
            state.SkipWithError("iconv failed");
            return;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(corpus.block.size()));
}

// Big5 bytes to the host's texts.
void BM_HostText_Big5_Texts(benchmark::State& state)
{
    size_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& text : g_big5.texts) {
            benchmark::DoNotOptimize(cad::decodeText(os::CP_BIG5, text));
            bytes += text.size();
        }
    }
    state.SetBytesProcessed(int64_t(bytes));
}

// The host's texts to Big5 bytes (the rows' bytes: those of the decoded texts).
void BM_DrawingText_Big5_Texts(benchmark::State& state)
{
    std::vector<QString> texts;
    for (const std::string& text : g_big5.texts)
        texts.push_back(cad::decodeText(os::CP_BIG5, text));
    size_t bytes = 0;
    for (auto _ : state) {
        for (const QString& text : texts) {
            const std::string stored = cad::encodeText(os::CP_BIG5, text);
            bytes += stored.size();
            benchmark::DoNotOptimize(stored);
        }
    }
    state.SetBytesProcessed(int64_t(bytes));
}

void BM_Mode2_Texts(benchmark::State& state) { convertTexts(state, 2, g_big5); }
void BM_Mode2_Block(benchmark::State& state) { convertBlock(state, 2, g_big5); }
void BM_Iconv_CP950_to_CP936_Block(benchmark::State& state) { iconvProgram(state, "CP950", "CP936", g_big5); }
void BM_Mode0_Texts(benchmark::State& state) { convertTexts(state, 0, g_gbk); }
void BM_Mode0_Block(benchmark::State& state) { convertBlock(state, 0, g_gbk); }
void BM_Iconv_CP936_to_CP950_Block(benchmark::State& state) { iconvProgram(state, "CP936", "CP950", g_gbk); }

BENCHMARK(BM_Mode2_Texts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Mode2_Block)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Iconv_CP950_to_CP936_Block)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Mode0_Texts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Mode0_Block)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Iconv_CP936_to_CP950_Block)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HostText_Big5_Texts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawingText_Big5_Texts)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    // Big5: the common characters (leads A4 to C6); GBK: the first level of GB2312 (leads B0 to D7).
    g_big5 = makeCorpus(950, 0xA4, 0xC6, {{0x40, 0x7E}, {0xA1, 0xFE}}, QStringLiteral("big5.txt"));
    g_gbk = makeCorpus(936, 0xB0, 0xD7, {{0xA1, 0xFE}}, QStringLiteral("gbk.txt"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
