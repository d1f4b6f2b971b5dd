// The UI's per-frame work: finding what a touch lands on, building a canvas's draw list, and a frame of both.
#include <string>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "Platform/Log/Log.h"
#include "Platform/Runtime/World.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasRaycaster.h"
#include "Platform/UI/EventSystem.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/Slider.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/UIDrawList.h"

using namespace Engine;

namespace {

Ref<Canvas> MakeCanvas() {
    Ref<SceneObject> root = SceneObject::Create("Canvas");
    root->AddComponent<RectTransform>();
    Ref<Canvas> canvas = root->AddComponent<Canvas>();
    root->AddComponent<CanvasRaycaster>();
    return canvas;
}

Ref<SceneObject> Element(const std::string& name, Rect rect, Transform& parent) {
    Ref<SceneObject> element = SceneObject::Create(name, &parent);
    Ref<RectTransform> layout = element->AddComponent<RectTransform>();
    layout->anchorMin = layout->anchorMax = layout->pivot = {0, 0};
    layout->anchoredPosition = rect.Min();
    layout->sizeDelta = rect.Size();
    return element;
}

// 100 elements in ten panels of ten buttons; the touch lands on the first panel's first button, which is the
// last one a front-to-back search reaches.
void HitTest100Elements(benchmark::State& state) {
    World world;
    Ref<Canvas> canvas = MakeCanvas();
    for (int panel = 0; panel < 10; ++panel) {
        Ref<SceneObject> holder = Element("Panel", {0, panel * 180.0f, 1080, 170}, canvas->transform());
        holder->AddComponent<Image>()->raycastTarget = panel == 0;
        for (int i = 0; i < 9; ++i) {
            Ref<SceneObject> button = Element("Button", {i * 115.0f, 10, 100, 150}, holder->transform());
            button->AddComponent<Image>();
            button->AddComponent<Button>();
        }
    }
    const Vec2 point{50, 50};
    if (EventSystem::RaycastAt(point)->Name() != "Button") state.SkipWithError("the touch missed");
    const size_t before = AllocationCounter::Count();
    for (auto _ : state)
        benchmark::DoNotOptimize(EventSystem::RaycastAt(point));
    state.counters["allocs_per_hit_test"] = benchmark::Counter(
        static_cast<double>(AllocationCounter::Count() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(HitTest100Elements)->Unit(benchmark::kNanosecond);

// 30 elements: 20 images (four of them filled, two radially) and 10 short labels.
void BuildDrawList30Elements(benchmark::State& state) {
    World world;
    Ref<Canvas> canvas = MakeCanvas();
    for (int i = 0; i < 20; ++i) {
        Ref<Image> image =
            Element("Image", {(i % 5) * 200.0f, (i / 5) * 200.0f, 180, 180}, canvas->transform())
                ->AddComponent<Image>();
        if (i % 5 == 0) {
            image->type = ImageType::Filled;
            image->fillAmount = 0.6f;
            image->fillMethod = i % 10 == 0 ? FillMethod::Radial360 : FillMethod::Horizontal;
        }
    }
    for (int i = 0; i < 10; ++i) {
        Ref<Text> text =
            Element("Label", {0, 1000 + i * 60.0f, 600, 60}, canvas->transform())->AddComponent<Text>();
        text->text = "LEVEL " + std::to_string(i + 1);
    }
    UIDrawList list;
    list.BuildAll(); // lays the labels out and grows the list once
    const size_t before = AllocationCounter::Count();
    // As the renderer builds it: every active canvas in order.
    for (auto _ : state) {
        list.BuildAll();
        benchmark::DoNotOptimize(list.Quads().data());
    }
    state.counters["allocs_per_build"] = benchmark::Counter(
        static_cast<double>(AllocationCounter::Count() - before), benchmark::Counter::kAvgIterations);
    state.counters["quads"] = static_cast<double>(list.Size());
}
BENCHMARK(BuildDrawList30Elements)->Unit(benchmark::kMicrosecond);

// A whole frame of a UI in use: the event system routes a finger dragging a slider, the slider follows, its
// tint is refreshed, and the canvas's draw list is built.
void FrameDraggingASlider(benchmark::State& state) {
    World world;
    SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
    Ref<Canvas> canvas = MakeCanvas();
    for (int i = 0; i < 28; ++i)
        Element("Image", {(i % 7) * 150.0f, 600 + (i / 7) * 150.0f, 140, 140}, canvas->transform())
            ->AddComponent<Image>();
    Ref<SceneObject> track = Element("Slider", {40, 200, 1000, 60}, canvas->transform());
    track->AddComponent<Image>();
    Ref<Slider> slider = track->AddComponent<Slider>();
    Ref<SceneObject> fill = Element("Fill", {0, 0, 0, 60}, track->transform());
    fill->AddComponent<Image>();
    slider->fillRect = fill->GetComponent<RectTransform>();
    UIDrawList list;
    InputSystem& input = world.GetInput();
    auto queue = [&](InputEvent::Type type, float x) {
        InputEvent event;
        event.type = type;
        event.position = {x, 230};
        input.Queue(event);
    };
    queue(InputEvent::Type::TouchDown, 100);
    for (int i = 0; i < 10; ++i) { // past the first frames: steady state
        world.RunFrame(1.0f / 60);
        list.Build(*canvas);
    }
    float x = 100;
    const size_t before = AllocationCounter::Count();
    for (auto _ : state) {
        x = x > 1000 ? 100 : x + 7;
        queue(InputEvent::Type::TouchMove, x);
        world.RunFrame(1.0f / 60);
        list.Build(*canvas);
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(AllocationCounter::Count() - before), benchmark::Counter::kAvgIterations);
    if (slider->Value() <= 0) state.SkipWithError("the drag did not reach the slider");
}
BENCHMARK(FrameDraggingASlider)->Unit(benchmark::kMicrosecond);

} // namespace
