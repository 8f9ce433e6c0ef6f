// The icon editor's drawing on a large picture: pen strokes, an ellipse and a flood fill on a
// 1024 x 1024 8-bit image, each followed by the conversion that shows the image.
//   build/bench/bench_paint [--benchmark_...]
#include "iconeditor/image/dibsection.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

constexpr int kSide = 1024;

CDIBSection& Canvas()
{
    static CDIBSection image;
    if (image.IsEmpty())
        image.Create(kSide, kSide, 1, 8);
    return image;
}

// A stroke as the mouse gives it: 200 short segments along a wave across the image.
void PenStrokes(benchmark::State& state)
{
    CDIBSection& image = Canvas();
    const int width = int(state.range(0));
    int colour = 0;
    for (auto _ : state) {
        int x = 10, y = kSide / 2;
        for (int i = 0; i < 200; ++i) {
            const int nx = 10 + i * 5;
            const int ny = kSide / 2 + int(300 * std::sin(i * 0.1));
            image.Line(x, y, nx, ny, width, RGB(colour, 0, 255 - colour));
            x = nx, y = ny;
        }
        colour = (colour + 37) & 0xFF;
        benchmark::DoNotOptimize(image.ToImage().constBits());
    }
}
BENCHMARK(PenStrokes)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

void Ellipse(benchmark::State& state)
{
    CDIBSection& image = Canvas();
    const bool filled = state.range(0) != 0;
    int colour = 0;
    for (auto _ : state) {
        image.EllipseShape(20, 40, kSide - 20, kSide - 40, 3, RGB(colour, 128, 0), filled);
        colour = (colour + 37) & 0xFF;
        benchmark::DoNotOptimize(image.ToImage().constBits());
    }
}
BENCHMARK(Ellipse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The whole image in one colour, filled with another each time.
void FloodFill(benchmark::State& state)
{
    CDIBSection& image = Canvas();
    image.FillAll(RGB(255, 255, 255));
    bool red = false;
    for (auto _ : state) {
        image.FloodFill(kSide / 2, kSide / 2, red ? RGB(255, 255, 255) : RGB(255, 0, 0));
        red = !red;
        benchmark::DoNotOptimize(image.ToImage().constBits());
    }
}
BENCHMARK(FloodFill)->Unit(benchmark::kMillisecond);

void ShowOnly(benchmark::State& state)
{
    CDIBSection& image = Canvas();
    for (auto _ : state) {
        image.SetPixelAt(1, 1, 1, RGB(0, 0, 0));  // any change makes the picture anew
        benchmark::DoNotOptimize(image.ToImage().constBits());
    }
}
BENCHMARK(ShowOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
