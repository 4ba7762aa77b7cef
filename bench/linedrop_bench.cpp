// The answer to a drag of a long text over a line edit, given at every move of the pointer: a box of the default
// length, a range box (digits only), a track's length (a mask), a box of 250 characters and a box with a
// validator, each asked about texts of 100,000 and 1,000,000 characters; and about 30,000 digits, which a range
// box looks at one by one and takes, and 5 digits, which the masked box tries.
#include "core/ui/windowhelpers.h"
#include "platform/ui/linedropguard.h"
#include "widgetbenchmain.h"

#include <QIntValidator>
#include <QLineEdit>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

enum BoxKind { Plain, Digits, Masked, Limited, Validated };

struct Boxes
{
    QLineEdit plain, digits, masked, limited, validated;
    QIntValidator numbers{0, 1000000};
    Boxes()
    {
        vl::TakesAsNumericKeys(&digits);
        masked.setInputMask(QStringLiteral("99.99;_"));
        limited.setMaxLength(250);
        validated.setValidator(&numbers);
    }
    QLineEdit &box(int kind)
    {
        switch (kind) {
        case Digits:
            return digits;
        case Masked:
            return masked;
        case Limited:
            return limited;
        case Validated:
            return validated;
        default:
            return plain;
        }
    }
};

// Made on first use and gone before the application: a widget must not outlive it.
std::unique_ptr<Boxes> g_boxes;

Boxes &boxes()
{
    if (!g_boxes)
        g_boxes = std::make_unique<Boxes>();
    return *g_boxes;
}

// One move over the box's first place; the text all digits, so that no character refuses it early.
void BM_DropMove(benchmark::State &state)
{
    QLineEdit &box = boxes().box(int(state.range(0)));
    const QString text(qsizetype(state.range(1)), QLatin1Char('1'));
    for (auto _ : state)
        benchmark::DoNotOptimize(vl::TakesDropWhole(box, text, 0));
}
BENCHMARK(BM_DropMove)
    ->ArgNames({"box", "chars"})
    ->ArgsProduct({{Plain, Digits, Masked, Limited, Validated}, {100000, 1000000}})
    ->Args({Digits, 30000})
    ->Args({Masked, 5})
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return vl::bench::runWidgetBenchmarks(argc, argv, [] { g_boxes.reset(); });
}
