// Frame cost of the engine: behaviours with empty updates plus waiting routines, against a bare
// virtual-call loop over the same count; and find() over scenes of growing size.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/app.h"

namespace {

class Idle : public gr::Behaviour {
  public:
    GR_COMPONENT(Idle)
    void update() override { benchmark::DoNotOptimize(this); }
    gr::Routine waiter() {
        for (;;) co_await gr::seconds(3600.0f);
    }
};

void BM_Frame(benchmark::State& state) {
    const int behaviours = static_cast<int>(state.range(0));
    const int routines = static_cast<int>(state.range(1));
    gr::AppConfig cfg;
    cfg.record_events = false;
    gr::App app(std::move(cfg));
    std::vector<Idle*> all;
    for (int i = 0; i < behaviours; ++i) all.push_back(app.scene().create("b")->add<Idle>());
    for (int i = 0; i < routines; ++i)
        all[static_cast<size_t>(i % behaviours)]->start_routine(all[0]->waiter());
    app.step(1.0 / 60);
    for (auto _ : state) app.step(1.0 / 60);
    state.counters["behaviours"] = behaviours;
    state.counters["routines"] = routines;
}
BENCHMARK(BM_Frame)->Args({10000, 1000})->Unit(benchmark::kMicrosecond);

// The floor: one virtual call per object through a vector of pointers, as a plain loop.
struct Base {
    virtual ~Base() = default;
    virtual void update() = 0;
};
struct Leaf : Base {
    void update() override { benchmark::DoNotOptimize(this); }
};

// Kept out of line and away from speculative devirtualisation, so that it measures real
// virtual calls as the engine makes them (the engine's loop cannot see the derived types).
__attribute__((noinline, optimize("no-devirtualize", "no-devirtualize-speculatively"))) void
call_all(const std::vector<Base*>& ptrs) {
    for (Base* b : ptrs) b->update();
}

void BM_BareVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<Base>> owned;
    std::vector<Base*> ptrs;
    for (int i = 0; i < state.range(0); ++i) {
        owned.push_back(std::make_unique<Leaf>());
        ptrs.push_back(owned.back().get());
    }
    for (auto _ : state) call_all(ptrs);
}
BENCHMARK(BM_BareVirtualLoop)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Only the behaviours' update pass, for the per-behaviour comparison with the loop above.
void BM_UpdatePass(benchmark::State& state) {
    gr::AppConfig cfg;
    cfg.record_events = false;
    gr::App app(std::move(cfg));
    for (int i = 0; i < state.range(0); ++i) app.scene().create("b")->add<Idle>();
    app.step(1.0 / 60);
    for (auto _ : state) app.scene().run_updates();
}
BENCHMARK(BM_UpdatePass)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_Find(benchmark::State& state) {
    gr::AppConfig cfg;
    cfg.record_events = false;
    gr::App app(std::move(cfg));
    const int n = static_cast<int>(state.range(0));
    // Wide and deep: every tenth object starts a chain under the previous ones.
    gr::Object* parent = nullptr;
    for (int i = 0; i < n; ++i) {
        gr::Object* o = app.scene().create("obj" + std::to_string(i), i % 10 ? parent : nullptr);
        if (i % 10 == 0) parent = o;
    }
    int k = 0;
    std::vector<std::string> names;
    for (int i = 0; i < 64; ++i) names.push_back("obj" + std::to_string((i * 7919) % n));
    for (auto _ : state)
        benchmark::DoNotOptimize(app.scene().find(names[static_cast<size_t>(k++ & 63)]));
}
BENCHMARK(BM_Find)->Arg(100)->Arg(10000)->Arg(100000);

}  // namespace

namespace {
void BM_UpdatePassPacked(benchmark::State& state) {
    gr::AppConfig cfg;
    cfg.record_events = false;
    gr::App app(std::move(cfg));
    gr::Object* o = app.scene().create("b");
    for (int i = 0; i < state.range(0); ++i) o->add<Idle>();
    app.step(1.0 / 60);
    for (auto _ : state) app.scene().run_updates();
}
BENCHMARK(BM_UpdatePassPacked)->Arg(10000)->Unit(benchmark::kMicrosecond);
}  // namespace
BENCHMARK_MAIN();
