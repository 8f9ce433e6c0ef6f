// A Word Bank category of 5000 words: the list loaded from its word file, and the Manage
// dialog's OK writing it whole, beside a raw read and a raw write of the same file.
//   build/bench/bench_wordbank [--benchmark_...]
// The word file is made once in a temporary folder ($TMPDIR) and removed at the end.
#include "commandfolders/wordbank/wordbankmanagedlg.h"
#include "commandfolders/wordbank/wordlistctrl.h"

#include "os/files.h"
#include "widgetbench.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kWords = 5000;

QTemporaryDir* g_dir = nullptr;

QString Folder()
{
    return g_dir->path() + u'/';
}

QString File()
{
    return Folder() + QLatin1String(kWordBankFile);
}

QByteArray WordFile()
{
    QByteArray text = "[WORDBANK_INFO]\r\nITEMNUM=" + QByteArray::number(kWords) + "\r\nDEFHEIGHT=2.5\r\n";
    for (int i = 0; i < kWords; ++i)
        text += "[ITEM" + QByteArray::number(i) + "]\r\nSTRING=word " + QByteArray::number(i) + "\r\nDEFINE="
                + (i % 3 ? "v" : "*") + "\r\nHEIGHT=" + QByteArray::number(1 + i % 7) + ".25\r\nANGLE=90\r\n"
                + "BOMID=B-" + QByteArray::number(i) + "\r\nBOMName=part\r\nBOMMemo=\r\n";
    return text;
}

void BM_ReadRaw(benchmark::State& state)
{
    for (auto _ : state) {
        QFile file(File());
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("the word file cannot be read");
        benchmark::DoNotOptimize(file.readAll().size());
    }
}

void BM_LoadWords(benchmark::State& state)
{
    CWordListCtrl list;
    list.SetFolderPath(Folder());
    for (auto _ : state) {
        list.LoadWords();
        if (list.RowCount() != kWords)
            state.SkipWithError("the list did not show every word");
    }
}

void BM_WriteRaw(benchmark::State& state)
{
    const QByteArray text = WordFile();
    for (auto _ : state)
        if (!os::replaceFile(Folder() + QStringLiteral("raw.dat"), text))
            state.SkipWithError("the file cannot be written");
}

void BM_ManageOk(benchmark::State& state)
{
    CWordBankManageDlg dialog;
    dialog.SetWordFile(File());
    dialog.show();  // reads the file into the defined words
    for (auto _ : state)
        dialog.accept();
}

BENCHMARK(BM_ReadRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManageOk)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv, g_dir, [] { return os::replaceFile(File(), WordFile()); });
}
