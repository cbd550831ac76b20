// The property engine's hot paths: get and set of one property by its full
// name and by an abbreviation, and a whole set call with several pairs (parse,
// lookups, the set path, release), on an object of the engine's test class.
#include <benchmark/benchmark.h>

#include "objects_engine/engine_test_class.h"

using namespace enginetest;

namespace {

GObject* benchObject()
{
    static GObject* o = [] {
        setUp();
        return make(gadget());
    }();
    return o;
}

void getBy(benchmark::State& state, const char* name)
{
    GObject* o = benchObject();
    nxCallContext context;
    for (auto _ : state) {
        nxArray* v = GO_Get(o, name);
        benchmark::DoNotOptimize(v);
        nxDestroyArray(v);
    }
}

void setBy(benchmark::State& state, const char* name)
{
    GObject* o = benchObject();
    nxCallContext context;
    nxArray* value = nxCreateDoubleScalar(2.5);
    for (auto _ : state)
        GO_Set(o, name, value);
    nxDestroyArray(value);
}

void BM_GetFullName(benchmark::State& s) { getBy(s, "TickLength"); }
void BM_GetAbbreviation(benchmark::State& s) { getBy(s, "tickl"); }
void BM_SetFullName(benchmark::State& s) { setBy(s, "TickLength"); }
void BM_SetAbbreviation(benchmark::State& s) { setBy(s, "tickl"); }

void BM_SetWithPairs(benchmark::State& state)
{
    GObject* o = benchObject();
    nxCallContext context;
    nxArray* args[] = {nxCreateString("Width"), nxCreateDoubleScalar(3), nxCreateString("shape"),
                       nxCreateString("square"), nxCreateString("Label"), nxCreateString("bench"),
                       nxCreateString("XLim"), nxCreateDoubleMatrix(1, 2)};
    nxGetPr(args[7])[1] = 1;
    for (auto _ : state)
        goSetObjectsFromArgs(&o, 1, args, 8);
    for (nxArray* a : args)
        nxDestroyArray(a);
}

BENCHMARK(BM_GetFullName);
BENCHMARK(BM_GetAbbreviation);
BENCHMARK(BM_SetFullName);
BENCHMARK(BM_SetAbbreviation);
BENCHMARK(BM_SetWithPairs);

} // namespace
