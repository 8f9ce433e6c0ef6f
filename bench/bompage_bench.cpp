// The cost of one drawing event on a BOM page's rows (a stretch, an ID change, an erasure and the
// entity brought back) with 10,000 and with 100,000 entities counted: rows are found through the
// tree's index, so the cost should not grow with the drawing (goal: within 1.2 times).
#include "bom/bomrows.h"
#include "bom/tree/columntree.h"
#include "bom/tree/columntreeframe.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kGroups = 500;

std::vector<BomGroupRef> GroupOf(int i)
{
    const QString id = QStringLiteral("G%1").arg(i % kGroups);
    return {{id, QStringLiteral("Part %1").arg(i % kGroups), QString()}};
}

struct CountedDrawing {
    std::unique_ptr<CColumnTreeFrame> frame = std::make_unique<CColumnTreeFrame>();
    CColumnTree* tree = frame->Tree();
    // Made once, as a page keeps it from one event of a drawing to the next.
    BomDrawingRef label{QStringLiteral("Plant.dwg <C:\\Plant\\>")};

    explicit CountedDrawing(int entities)
    {
        for (int c = 0; c < 8; ++c)
            tree->InsertColumn(c, QString::number(c), 0, 50);
        bomrows::AddDrawing(tree, label.label);
        for (int i = 0; i < entities; ++i)
            bomrows::AddEntity(tree, label, {QStringLiteral("1-%1").arg(i), QStringLiteral("LINE"), 1, 10.0}, GroupOf(i), 6);
    }
};

void BM_OneEvent(benchmark::State& state)
{
    const int entities = int(state.range(0));
    CountedDrawing drawing(entities);
    const int target = entities / 2;
    const QString key = QStringLiteral("1-%1").arg(target);
    double length = 10;
    for (auto _ : state) {
        length += 1;
        switch (state.range(1)) {
        case 0:  // stretched
            bomrows::AddEntity(drawing.tree, drawing.label, {key, QStringLiteral("LINE"), 1, length}, GroupOf(target), 6);
            break;
        case 1:  // its ID changed there and back
            bomrows::AddEntity(drawing.tree, drawing.label, {key, QStringLiteral("LINE"), 1, 10}, GroupOf(target + 1), 6);
            bomrows::AddEntity(drawing.tree, drawing.label, {key, QStringLiteral("LINE"), 1, 10}, GroupOf(target), 6);
            break;
        default:  // erased and brought back
            bomrows::RemoveEntity(drawing.tree, drawing.label, key, GroupOf(target));
            bomrows::AddEntity(drawing.tree, drawing.label, {key, QStringLiteral("LINE"), 1, 10}, GroupOf(target), 6);
            break;
        }
    }
}
BENCHMARK(BM_OneEvent)
    ->ArgNames({"entities", "event"})
    ->ArgsProduct({{10000, 100000}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
