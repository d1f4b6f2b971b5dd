// Physics figures: a ray cast through our layer against Bullet's own, one step of 50 falling boxes, and a
// frame of a touch-driven game doing six ray casts. Allocations count both operator new and Bullet's own
// allocator.
#include <atomic>
#include <cstdlib>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "AllocationCounter.h"
#include "Framework/Input/UniversalInput.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Log/Log.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/MeshCollider.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Physics/PhysicsWorld.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Rendering/Camera.h"
#include "Platform/Runtime/World.h"
#include "Platform/Scene/ScriptComponent.h"
#include "Platform/Scene/Transform.h"

using namespace Engine;

namespace {

// A plain tally with no other data published through it, so relaxed order is enough here and in
// the readers.
std::atomic<size_t> bulletAllocations{0};
void* CountedBulletAlloc(size_t size) {
    bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void BulletFree(void* memory) {
    std::free(memory);
}
// The comma expression installs both hooks during static initialisation, before any benchmark
// runs. They are set as a pair because memory from malloc must go back through free. Since malloc
// does not pass through operator new, a Bullet allocation is not counted twice in AllAllocations.
[[maybe_unused]] const bool bulletCounted = (btAlignedAllocSetCustom(CountedBulletAlloc, BulletFree), true);

size_t AllAllocations() {
    return AllocationCounter::Count() + bulletAllocations.load(std::memory_order_relaxed);
}

// Pass the total over the whole run: kAvgIterations divides it by the iteration count when the
// figure is reported.
void ReportPerIteration(benchmark::State& state, const char* name, double value) {
    state.counters[name] = benchmark::Counter(value, benchmark::Counter::kAvgIterations);
}

// 30 static boxes in a 6 x 5 grid and a 500-triangle terrain beside them.
struct RayScene {
    // Ownership stays here; the collider below is only handed terrain.get(), so the scene has to
    // stay alive while rays are cast.
    std::unique_ptr<Mesh> terrain = std::make_unique<Mesh>();
    std::vector<Ray3> rays;

    // The objects are created without naming a world, so each benchmark declares its World before
    // its RayScene.
    RayScene() {
        for (int i = 0; i < 30; ++i) {
            auto box = SceneObject::Create("Box");
            box->transform().SetPosition(
                {static_cast<float>(i % 6) * 2.0f, 0.5f, static_cast<float>(i / 6) * 2.0f});
            box->AddComponent<BoxCollider>();
        }
        // 25 x 10 quads, two triangles each, gently rolling.
        for (int z = 0; z <= 10; ++z)
            for (int x = 0; x <= 25; ++x)
                terrain->vertices.push_back({static_cast<float>(x) * 0.5f - 14,
                                             0.2f * static_cast<float>((x * 7 + z * 3) % 5),
                                             static_cast<float>(z)});
        for (int z = 0; z < 10; ++z)
            for (int x = 0; x < 25; ++x) {
                // A row holds 26 vertices for 25 quads, hence the stride of 26. For z = 1, x = 2:
                // a = 28, b = 29, c = 54, d = 55, giving triangles 28, 54, 29 and 29, 54, 55. Both
                // wind the same way, with (c - a) x (b - a) pointing up.
                const auto a = static_cast<uint32_t>(z * 26 + x), b = a + 1, c = a + 26, d = c + 1;
                terrain->triangles.insert(terrain->triangles.end(), {a, c, b, b, c, d});
            }
        auto ground = SceneObject::Create("Terrain");
        // Inactive while the collider is added, so that sharedMesh is already set when the object
        // becomes active.
        ground->SetActive(false);
        ground->AddComponent<MeshCollider>()->sharedMesh = terrain.get();
        ground->SetActive(true);
        // Rays straight down over the whole scene: boxes, terrain and misses.
        uint32_t seed = 12345;
        // A linear congruential generator from a fixed seed, so both ray benchmarks cast the same
        // rays. The multiplication wraps as unsigned arithmetic. Dropping the low 8 bits leaves
        // 24, which a float holds exactly, so the result is in [0, 1).
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        // x runs from -15 up to 13 and z from -0.5 up to 10.5. The count must stay a power of two
        // that matches the & 63 in the benchmarks.
        for (int i = 0; i < 64; ++i)
            rays.emplace_back(Vec3(next() * 28 - 15, 20, next() * 11 - 0.5f), Vec3::Down());
    }
};

void RaycastBullet(benchmark::State& state) {
    World world;
    RayScene scene;
    btDiscreteDynamicsWorld& bullet = PhysicsWorld::Get().BulletWorld();
    size_t hits = 0, i = 0;
    for (auto _ : state) {
        const Ray3& ray = scene.rays[i++ & 63];
        const btVector3 from(ray.origin.x, ray.origin.y, ray.origin.z);
        // Bullet takes an end point, not a length: from y = 20 the ray ends at y = -30, the same
        // reach of 50 that RaycastOurs passes.
        const btVector3 to = from + btVector3(ray.direction.x, ray.direction.y, ray.direction.z) * 50;
        btCollisionWorld::ClosestRayResultCallback result(from, to);
        bullet.rayTest(from, to, result);
        hits += result.hasHit();
        benchmark::DoNotOptimize(result.m_closestHitFraction);
    }
    // Reported by both ray benchmarks, so a difference in speed can be checked against a
    // difference in what was hit.
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(RaycastBullet)->Unit(benchmark::kNanosecond);

void RaycastOurs(benchmark::State& state) {
    World world;
    RayScene scene;
    size_t hits = 0, i = 0;
    // Read after the scene is built, so its setup is not charged to the rays.
    const size_t before = AllAllocations();
    for (auto _ : state) {
        const std::optional<RayHit> hit = Physics::Raycast(scene.rays[i++ & 63], 50);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    ReportPerIteration(state, "allocs_per_ray", static_cast<double>(AllAllocations() - before));
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(RaycastOurs)->Unit(benchmark::kNanosecond);

// 50 boxes dropped from a few metres onto a static ground, stepped through their fall, landing and first rest
// (argument 1: dropped again every 2 s of simulation, before Bullet lets them sleep), or lying at rest
// (argument 0).
void PhysicsStepFiftyBoxes(benchmark::State& state) {
    const bool falling = state.range(0) == 1;
    World world;
    auto ground = SceneObject::Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    // One unit thick and centred at y = -0.5, so its top face lies at y = 0.
    ground->AddComponent<BoxCollider>()->size = {40, 1, 40};
    std::vector<Ref<Rigidbody>> boxes;
    std::vector<Vec3> starts;
    for (int i = 0; i < 50; ++i) {
        // Five layers of ten, 1.2 apart in height. Box 23 starts at x = -2.5, y = 3.4, z = 0.6.
        starts.push_back({static_cast<float>(i % 10) * 1.5f - 7, 1 + static_cast<float>(i / 10) * 1.2f,
                          static_cast<float>(i % 7) * 0.3f});
        auto box = SceneObject::Create("Box");
        box->transform().SetPosition(starts.back());
        boxes.push_back(box->AddComponent<Rigidbody>());
        box->AddComponent<BoxCollider>();
    }
    PhysicsWorld& physics = PhysicsWorld::Get();
    // Clearing both velocities as well as the pose makes each fall start from the same state.
    auto drop = [&] {
        for (size_t i = 0; i < boxes.size(); ++i) {
            boxes[i]->transform().SetPositionAndRotation(starts[i], Quat::Identity());
            boxes[i]->SetVelocity({});
            boxes[i]->SetAngularVelocity({});
        }
    };
    for (int warm = 0; warm < 200; ++warm)
        physics.PhysicsStep(0.02f);
    drop();
    for (int warm = 0; warm < 100; ++warm)
        physics.PhysicsStep(0.02f); // contact arrays at their working size
    if (falling)
        drop();
    else
        for (int rest = 0; rest < 300; ++rest)
            physics.PhysicsStep(0.02f);
    size_t ours = 0, bullets = 0;
    int step = 0;
    for (auto _ : state) {
        // 100 steps of 0.02 s make the 2 s between drops. The step counter only advances in the
        // falling case, because && stops at a false left side.
        if (falling && ++step % 100 == 0) {
            state.PauseTiming();
            drop();
            state.ResumeTiming();
        }
        // Counted around the step alone, so what drop() allocates is left out, just as the paused
        // timer leaves out its time.
        const size_t oursBefore = AllocationCounter::Count(), bulletBefore = bulletAllocations.load();
        physics.PhysicsStep(0.02f);
        ours += AllocationCounter::Count() - oursBefore;
        bullets += bulletAllocations.load() - bulletBefore;
    }
    ReportPerIteration(state, "our_allocs_per_step", static_cast<double>(ours));
    ReportPerIteration(state, "bullet_allocs_per_step", static_cast<double>(bullets));
}
BENCHMARK(PhysicsStepFiftyBoxes)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// A game component that, each frame, reads the touch and casts six rays around it through the main camera.
class TouchProbe : public ScriptComponent {
public:
    // Grows over the whole run, warm-up frames included.
    int hits = 0;
    void OnFrame() override {
        if (Velmora::Utilities::UniversalInput::TouchCount() == 0) return;
        const Vec2 at = Velmora::Utilities::UniversalInput::GetTouch(0).position;
        const Ref<Camera> camera = Camera::Main();
        for (int i = 0; i < 6; ++i) {
            // Screen points 40 apart: a touch at x = 400 casts through 400, 440 and on to 600.
            const Ray3 ray = camera->ScreenPointToRay({at.x + static_cast<float>(i) * 40, at.y, 0});
            if (Physics::Raycast(ray, 100)) ++hits;
        }
    }
};

void FrameSixRaysOneTouch(benchmark::State& state) {
    World world;
    RayScene scene;
    auto cameraObject = SceneObject::Create("Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition({0, 15, -10});
    cameraObject->transform().LookAt({0, 0, 5});
    cameraObject->AddComponent<Camera>();
    auto probe = SceneObject::Create("Probe")->AddComponent<TouchProbe>();
    world.GetInput().touchSupported = true;
    InputEvent touch;
    touch.type = InputEvent::Type::TouchDown;
    touch.position = {400, 900};
    world.GetInput().Queue(touch);
    // The same event is reused as a move from here on. No release is ever queued, so the finger
    // stays down and the probe casts in every frame.
    touch.type = InputEvent::Type::TouchMove;
    float x = 400;
    auto frame = [&] {
        // Sweeps x up by 1 a frame to 701, then starts again at 400, so the rays keep changing.
        x = x > 700 ? 400 : x + 1;
        touch.position = {x, 900};
        world.GetInput().Queue(touch);
        world.RunFrame(1.0f / 60.0f);
    };
    for (int warm = 0; warm < 120; ++warm)
        frame();
    const size_t before = AllAllocations();
    for (auto _ : state)
        frame();
    ReportPerIteration(state, "allocs_per_frame", static_cast<double>(AllAllocations() - before));
    // The 120 is the number of warm-up frames, whose hits are in the total too; change both
    // together.
    state.counters["hits_per_frame"] =
        static_cast<double>(probe->hits) / static_cast<double>(state.iterations() + 120);
}
BENCHMARK(FrameSixRaysOneTouch)->Unit(benchmark::kMicrosecond);

} // namespace

VELMORA_REGISTER(TouchProbe) {
    type.Base<ScriptComponent>();
}
