// Engine core costs: frame dispatch, instantiating, scene loads, preference writes.
#include <benchmark/benchmark.h>

#include "platform/headless/HeadlessGame.h"

using namespace core;
using headless::HeadlessGame;

namespace {

// Does next to nothing in Update, so the frame benchmark measures the dispatch and not the work
// dispatched.
class Ticker : public Component {
public:
    int ticks = 0;
    void Update() override { ++ticks; }
};

class Idle : public Component {};

Json Node(const std::string& name, int children) {
    // Only the parent gets a position and a component; the children are bare named nodes.
    // Node("Part0", 9) describes 10 objects and one BenchTicker. With no children the "children"
    // key is left out.
    Json node = {{"name", name},
                 {"position", {1, 2, 3}},
                 {"components", Json::array({{{"type", "BenchTicker"}}})}};
    for (int i = 0; i < children; ++i)
        node["children"].push_back({{"name", name + "_" + std::to_string(i)}});
    return node;
}

class BenchTicker : public Component {
public:
    float speed = 1;
    static void Reflect(ClassBuilder<BenchTicker>& c) { c.Field("speed", &BenchTicker::speed); }
};
ARCHERY_CLASS(BenchTicker);

}  // namespace

// Per component call: 10,000 ticking components plus 10,000 idle ones that must cost nothing.
static void BM_FrameDispatch(benchmark::State& state) {
    HeadlessGame game;
    game.Start();
    for (int i = 0; i < 10000; ++i) {
        GameObject* o = GameObject::Create("o");
        o->AddComponent<Ticker>();
        o->AddComponent<Idle>();
    }
    // One frame passes before the timing, so work done only in a component's first frame is not
    // measured.
    game.Frames(1);
    for (auto _ : state) game.engine().Frame(1.0f / 60);
    // Only the Ticker updates count as items, so any cost of the Idle components shows as a higher
    // time per item.
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameDispatch)->Unit(benchmark::kMicrosecond);

static void BM_InstantiateTemplate300(benchmark::State& state) {
    HeadlessGame game;
    Json root = Node("Root", 0);
    // The root plus 29 parts of 10 objects each makes 291 objects, 30 of them with a component.
    for (int i = 0; i < 29; ++i) root["children"].push_back(Node("Part" + std::to_string(i), 9));
    game.WriteJsonAsset("Bench/Big", root);
    game.Start();
    const Template* t = Assets::LoadTemplate("Bench/Big");
    for (auto _ : state) {
        GameObject* o = Assets::Instantiate(t);
        benchmark::DoNotOptimize(o);
        // Removal takes place in the flush, with the clock stopped: the copies do not pile up over
        // the iterations, and their destruction is not counted.
        state.PauseTiming();
        Destroy(o);
        World::Current().FlushDestroys();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateTemplate300)->Unit(benchmark::kMicrosecond);

static void BM_LoadScene500(benchmark::State& state) {
    HeadlessGame game;
    Json objects = Json::array();
    // 50 groups of 10 objects each make the 500.
    for (int i = 0; i < 50; ++i) objects.push_back(Node("Group" + std::to_string(i), 9));
    game.WriteJsonAsset("Scenes/Bench", Json{{"objects", objects}});
    game.Start();
    for (auto _ : state) SceneManager::LoadNow("Bench");
}
BENCHMARK(BM_LoadScene500)->Unit(benchmark::kMicrosecond);

static void BM_PreferenceWrite(benchmark::State& state) {
    HeadlessGame game;
    game.Start();
    int i = 0;
    // The value differs at each write, so a store that skipped unchanged values would still have
    // work to do.
    for (auto _ : state) PreferencesStore::SetInt("Currency", ++i);
}
BENCHMARK(BM_PreferenceWrite)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
