/*
 * Draws the debug panels with ImGui and applies the user's edits to the live scene. The tree and
 * Select store an object's id, and the object panel looks that id up again on each draw. A
 * component's fields pass through its TypeInfo: each value is written out as JSON, a control
 * suited to it edits a copy, and the result is read back into the component. The transform uses
 * its own setters instead. Accepted edits are reported to the saver, and the Save button asks it
 * to store them.
 */
#include "Platform/Inspector/Inspector.h"

#include <algorithm>
#include <cstring>

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Platform/Content/FieldTraits.h"
#include "Platform/Content/LoadContext.h"
#include "Platform/Content/TypeRegistry.h"
#include "Platform/Objects/ObjectTable.h"
#include "Platform/Rendering/Renderer.h"
#include "Platform/Runtime/World.h"
#include "Platform/Scene/Component.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Scene/SceneObject.h"
#include "Platform/Scene/Transform.h"

namespace Engine {
namespace {

using Json = nlohmann::json;

std::string Lowered(std::string text) {
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char can hold for bytes outside ASCII.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// What a reference or a response list says, short enough for one line.
std::string Shown(const Json& value) {
    std::string text = value.dump();
    // A dump of 121 bytes keeps its first 117 and gains three dots, so the result is never longer
    // than 120.
    if (text.size() > 120) text = text.substr(0, 117) + "...";
    return text;
}

// The first `count` of the parts a vector or colour control edited, as content writes them.
Json Numbers(const std::array<float, 4>& parts, size_t count) {
    Json numbers = Json::array();
    for (size_t i = 0; i < count; ++i)
        numbers.push_back(parts[i]);
    return numbers;
}

// One field as its kind of control; true with `edited` set when the user changed it.
bool EditValue(const char* label, const Json& value, Json& edited) {
    // The JSON type picks the control. `edited` is written only on a change, so callers must look
    // at the return value first.
    if (value.is_boolean()) {
        bool flag = value.get<bool>();
        if (!ImGui::Checkbox(label, &flag)) return false;
        edited = flag;
        return true;
    }
    // Integers are tested before is_number, which is true for them too; the other way round, a
    // whole-number field would get the float control.
    if (value.is_number_integer()) {
        int number = value.get<int>();
        if (!ImGui::DragInt(label, &number)) return false;
        edited = number;
        return true;
    }
    if (value.is_number()) {
        float number = value.get<float>();
        if (!ImGui::DragFloat(label, &number, 0.01f)) return false;
        edited = number;
        return true;
    }
    if (value.is_string()) {
        std::array<char, 256> text{};
        const std::string current = value.get<std::string>();
        // The buffer starts zeroed and at most 255 bytes are copied, so the last byte stays a
        // terminator.
        std::strncpy(text.data(), current.c_str(), text.size() - 1);
        // Reports a change only on Enter, so half-typed text never reaches the field. ImGui keeps
        // the text being typed itself, which is why refilling the buffer each frame does not
        // disturb it.
        if (!ImGui::InputText(label, text.data(), text.size(), ImGuiInputTextFlags_EnterReturnsTrue))
            return false;
        edited = std::string(text.data());
        return true;
    }
    // Vectors and colours: two to four numbers.
    if (value.is_array() && value.size() >= 2 && value.size() <= 4 &&
        std::all_of(value.begin(), value.end(), [](const Json& part) { return part.is_number(); })) {
        std::array<float, 4> parts{};
        for (size_t i = 0; i < value.size(); ++i)
            parts[i] = value[i].get<float>();
        const bool changed = value.size() == 2   ? ImGui::DragFloat2(label, parts.data(), 0.01f)
                             : value.size() == 3 ? ImGui::DragFloat3(label, parts.data(), 0.01f)
                                                 : ImGui::DragFloat4(label, parts.data(), 0.01f);
        if (!changed) return false;
        // Writes back as many numbers as came in: a two-part vector stays at two although the
        // buffer holds four.
        edited = Numbers(parts, value.size());
        return true;
    }
    // References, response lists and records: shown, edited in the content file.
    ImGui::TextDisabled("%s: %s", label, Shown(value).c_str());
    return false;
}

// An enumeration: one of its member names.
bool ChooseValue(const char* label, const Json& value, const std::vector<std::string>& names, Json& edited) {
    const std::string current = value.is_string() ? value.get<std::string>() : Shown(value);
    // BeginCombo returns false while the list is closed, and EndCombo may be called only after it
    // returned true, hence the early return. With no names, nothing is drawn.
    if (names.empty() || !ImGui::BeginCombo(label, current.c_str())) return false;
    bool changed = false;
    // Picking the name that is already set does not count as a change, so it leaves no edit to
    // save.
    for (const std::string& name : names)
        if (ImGui::Selectable(name.c_str(), name == current) && name != current) {
            edited = name;
            changed = true;
        }
    ImGui::EndCombo();
    return changed;
}

// A colour as its picker; content writes colours as three or four numbers from 0 to 1.
bool EditColour(const char* label, const Json& value, Json& edited) {
    // A value that is not an array of three or four parts gets the general control instead of a
    // picker.
    if (!value.is_array() || value.size() < 3 || value.size() > 4) return EditValue(label, value, edited);
    // Alpha starts at 1 and is written back only for four-part colours; a part that is not a
    // number keeps its default.
    std::array<float, 4> parts{0, 0, 0, 1};
    for (size_t i = 0; i < value.size(); ++i)
        if (value[i].is_number()) parts[i] = value[i].get<float>();
    const bool changed =
        value.size() == 3 ? ImGui::ColorEdit3(label, parts.data()) : ImGui::ColorEdit4(label, parts.data());
    if (!changed) return false;
    edited = Numbers(parts, value.size());
    return true;
}

} // namespace

void Inspector::Select(const SceneObject& object) {
    _selected = object.Id();
}

// Draw calls `draw` on each frame its window is open, so whatever it captures must outlive the
// inspector or its use. ImGui tells windows apart by name, so two panels with an equal name share
// one window.
void Inspector::AddPanel(std::string name, std::function<void(World&)> draw) {
    _panels.emplace_back(std::move(name), std::move(draw));
}

// Laid out for a portrait window of 540 by 960 (the game's own shape), leaving the middle right of the game
// in view; each can be moved.
void Inspector::Draw(World& world, float frameSeconds) {
    // The position and size apply only the first time ImGui sees a window, so later moves by the
    // user hold. A width of 0 leaves the size to the flags. End is called even when Begin returns
    // false for a collapsed window, as ImGui requires.
    const auto panel = [](const char* name, ImVec2 at, ImVec2 size, auto&& draw, ImGuiWindowFlags flags = 0) {
        ImGui::SetNextWindowPos(at, ImGuiCond_FirstUseEver);
        if (size.x > 0) ImGui::SetNextWindowSize(size, ImGuiCond_FirstUseEver);
        if (ImGui::Begin(name, nullptr, flags)) draw();
        ImGui::End();
    };
    panel("Scene", ImVec2(8, 8), ImVec2(260, 300), [&] { DrawSceneTree(world); });
    panel("Object", ImVec2(8, 316), ImVec2(260, 340), [&] {
        DrawSave();
        DrawSelected();
    });
    panel("Frame", ImVec2(276, 8), ImVec2(256, 200), [&] { DrawTimings(world, frameSeconds); });
    panel("Events", ImVec2(8, 664), ImVec2(460, 200), [&] { DrawEvents(); });
    // Not a structured binding: the page's compiler cannot capture one in a lambda.
    for (auto& added : _panels)
        panel(
            added.first.c_str(), ImVec2(276, 216), ImVec2(0, 0), [&] { added.second(world); },
            ImGuiWindowFlags_AlwaysAutoResize);
}

void Inspector::DrawSceneTree(World& world) {
    // Edits the search buffer in place; Matches and DrawObject read it in the same frame.
    ImGui::InputTextWithHint("##search", "search names, tags, components", _search.data(), _search.size());
    world.ForEachLoadedScene([&](const Scene& scene) {
        if (scene.Roots().empty()) return;
        ImGui::TextDisabled("%s", scene.Name().empty() ? "(kept across loads)" : scene.Name().c_str());
        for (const auto& root : scene.Roots())
            DrawObject(*root);
    });
}

// An object matches by its own name, tag or component types, or through any descendant, so the
// path down to a hit stays visible. Searching "wheel" in Car > Body > Wheel keeps all three, while
// a sibling of Body with no match is hidden.
bool Inspector::Matches(const SceneObject& object) const {
    const std::string wanted = Lowered(_search.data());
    if (wanted.empty()) return true;
    if (Lowered(object.Name()).find(wanted) != std::string::npos) return true;
    if (Lowered(object.Tag()).find(wanted) != std::string::npos) return true;
    for (const auto& component : object.Components())
        if (Lowered(component->TypeName()).find(wanted) != std::string::npos) return true;
    for (const auto& child : object.Children())
        if (Matches(*child)) return true;
    return false;
}

void Inspector::DrawObject(const SceneObject& object) {
    if (!Matches(object)) return;
    const bool leaf = object.Children().empty();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (leaf) flags |= ImGuiTreeNodeFlags_Leaf;
    if (object.Id() == _selected) flags |= ImGuiTreeNodeFlags_Selected;
    // While a search is typed, nodes the user has not opened or closed start open, so hits deep in
    // the tree show at once.
    if (_search[0] != '\0') flags |= ImGuiTreeNodeFlags_DefaultOpen;
    if (!object.ActiveSelf())
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    // The object's address is the node's ImGui id, so siblings with the same name open and close
    // separately.
    const bool open = ImGui::TreeNodeEx(reinterpret_cast<const void*>(&object), flags, "%s%s%s",
                                        object.Name().c_str(), object.Tag() == "Untagged" ? "" : "  #",
                                        object.Tag() == "Untagged" ? "" : object.Tag().c_str());
    // Popped before the children are drawn, so each object is dimmed by its own flag and not by
    // its parent's.
    if (!object.ActiveSelf()) ImGui::PopStyleColor();
    // IsItemClicked asks about the last item drawn, so it must come before the children add
    // theirs.
    if (ImGui::IsItemClicked()) _selected = object.Id();
    if (!open) return;
    for (const auto& child : object.Children())
        DrawObject(*child);
    // Pairs with a node that returned open; a closed one has returned above and must not pop.
    ImGui::TreePop();
}

void Inspector::DrawSelected() {
    // An id that yields no scene object gives null here, and the panel shows the hint instead.
    auto* object = dynamic_cast<SceneObject*>(ObjectTable::Lookup(_selected));
    if (!object) {
        ImGui::TextDisabled("Pick an object in the scene tree");
        return;
    }
    ImGui::Text("%s", object->Name().c_str());
    ImGui::TextDisabled("tag %s, %s", object->Tag().c_str(), object->ActiveSelf() ? "active" : "inactive");
    for (const auto& component : object->Components()) {
        // typeid on the dereferenced component gives its real class, so the fields found are not
        // just those of the Component base.
        const TypeInfo* type = TypeRegistry::Find(typeid(*component));
        // Keyed by address, so two components of one type on an object do not share control state.
        ImGui::PushID(component.get());
        // The empty branch is for a collapsed header: it skips the fields but still reaches PopID.
        // A component whose type is not registered shows its header alone.
        if (!ImGui::CollapsingHeader(component->TypeName().c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
        } else if (component.get() == &object->transform()) {
            DrawTransform(object->transform());
        } else if (type) {
            DrawFields(*component, *type);
        }
        ImGui::PopID();
    }
}

// Save and what the last one did; a problem stays in view (wrapped) until the next save.
void Inspector::DrawSave() {
    // Counted before Save runs, so the message tells how many fields were waiting: 1 gives "saved
    // 1 field", 3 gives "saved 3 fields".
    const size_t pending = _saver.Pending();
    ImGui::BeginDisabled(pending == 0);
    if (ImGui::Button("Save")) {
        const std::vector<std::string> problems = _saver.Save();
        // Only the first problem is shown, even if Save returns several.
        _saveResult = problems.empty()
                          ? "saved " + std::to_string(pending) + " field" + (pending == 1 ? "" : "s")
                          : problems.front();
    }
    ImGui::EndDisabled();
    // Holds the line open for the count; with nothing pending, NewLine closes it so that the
    // result text starts below the button.
    ImGui::SameLine();
    if (pending > 0)
        ImGui::TextDisabled("%zu edited field%s", pending, pending == 1 ? "" : "s");
    else
        ImGui::NewLine();
    if (!_saveResult.empty()) ImGui::TextWrapped("%s", _saveResult.c_str());
    ImGui::Separator();
}

void Inspector::DrawFields(Component& component, const TypeInfo& type) {
    type.ForEachField([&](const TypeInfo& owner, const FieldInfo& field) {
        // The field's functions take the address that its declaring type gets from the component,
        // not the component pointer itself. A field without that address or without a writer is
        // skipped.
        void* self = owner.fromObject ? owner.fromObject(&component) : nullptr;
        if (!self || !field.write) return;
        // References and response lists show what they point at; they are wired in content, not here.
        if (field.describe) {
            ImGui::TextDisabled("%s", field.name.c_str());
            ImGui::SameLine();
            ImGui::TextWrapped("%s", field.describe(self).c_str());
            return;
        }
        const Json value = field.write(self);
        Json edited;
        const char* label = field.name.c_str();
        // Choices are checked first, so an enumeration gets a list and not a text box. Colours are
        // told by type name, because their JSON looks the same as a vector's.
        const bool changed = field.choices ? ChooseValue(label, value, field.choices(), edited)
                             : field.typeName == FieldTraits<Color>::name ? EditColour(label, value, edited)
                                                                          : EditValue(label, value, edited);
        // A field with no reader still draws its control, but the edit is dropped and the old
        // value shows again on the next frame.
        if (!changed || !field.read) return;
        // An edit goes through the same reader as content, so it is checked the same way.
        LoadContext context("inspector");
        field.read(self, edited, context);
        // An edit the reader rejects is not reported to the saver, so it is not counted as
        // pending.
        if (!context.Failed()) _saver.Edited(component, field.name);
    });
}

// The transform's three parts, local to the parent, as content writes them; the rotation in Euler degrees.
void Inspector::DrawTransform(Transform& transform) {
    // `value` is a copy, so nothing changes until `apply` runs. DragFloat3 writes three floats
    // from &value.x, which needs x, y and z to lie side by side. `name` is both the label and the
    // field name given to the saver, so renaming a label changes what is saved.
    const auto edit = [&](const char* name, Vec3 value, float speed, auto&& apply) {
        if (!ImGui::DragFloat3(name, &value.x, speed)) return;
        apply(value);
        _saver.Edited(transform, name);
    };
    edit("position", transform.LocalPosition(), 0.01f, [&](Vec3 v) { transform.SetLocalPosition(v); });
    // Speeds are per pixel dragged: 10 pixels turn by 5 degrees here, but move or scale by 0.1.
    edit("rotation", transform.LocalEulerAngles(), 0.5f, [&](Vec3 v) { transform.SetLocalEulerAngles(v); });
    edit("scale", transform.LocalScale(), 0.01f, [&](Vec3 v) { transform.SetLocalScale(v); });
}

void Inspector::DrawEvents() {
    if (ImGui::Button("Clear")) _events.Clear();
    ImGui::SameLine();
    ImGui::TextDisabled("%zu raised (the latest %zu kept)", _events.Lines().size(), EventLog::Capacity);
    ImGui::BeginChild("##raised");
    // Read before this frame's rows are added, so a view that was at the bottom still counts as
    // following when new lines have arrived.
    const bool following = ImGui::GetScrollY() >= ImGui::GetScrollMaxY();
    // The clipper submits only the visible rows and works out the rest from one row height, so
    // each event must stay a single line.
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(_events.Lines().size()));
    while (clipper.Step())
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
            const EventLog::Line& line = _events.Lines()[static_cast<size_t>(i)];
            ImGui::Text("%6llu  %s", static_cast<unsigned long long>(line.frame), line.event.c_str());
            ImGui::SameLine();
            ImGui::TextDisabled("-> %s", line.listeners.c_str());
        }
    // Stays at the newest unless the user scrolled back.
    if (following) ImGui::SetScrollHereY(1.0f);
    // EndChild is due whatever BeginChild returned, unlike EndCombo and TreePop.
    ImGui::EndChild();
}

void Inspector::DrawTimings(World& world, float frameSeconds) {
    // Set on each draw of the open panel; nothing here turns it off again.
    world.measurePhases = true;
    const World::FramePhases& phases = world.LastPhases();
    // In the same order as Names, Scales and the rows of _phaseMs, which all share the index
    // `phase`. A frame of 0.016 s becomes 16 ms.
    const std::array<float, 4> latest = {frameSeconds * 1000.0f, phases.logicMs, phases.physicsMs,
                                         phases.renderingMs};
    for (size_t phase = 0; phase < latest.size(); ++phase)
        _phaseMs[phase][_nextSample] = latest[phase];
    // Moves on once all four rows are written, so one index serves them all. It then points at the
    // oldest sample, and passing it to PlotLines as the offset draws from oldest on the left to
    // newest on the right.
    _nextSample = (_nextSample + 1) % Samples;
    static constexpr std::array<const char*, 4> Names = {"frame", "logic", "physics", "rendering"};
    // Fixed scales keep the graphs comparable from frame to frame: a 16 ms frame reaches 40% of
    // its graph's height.
    static constexpr std::array<float, 4> Scales = {40.0f, 20.0f, 20.0f, 20.0f}; // ms at the graph's top
    for (size_t phase = 0; phase < latest.size(); ++phase) {
        ImGui::Text("%-9s %6.2f ms", Names[phase], latest[phase]);
        ImGui::SameLine(130);
        // The four plots share the label "##phase", so the pushed index is what gives each its own
        // id.
        ImGui::PushID(static_cast<int>(phase));
        ImGui::PlotLines("##phase", _phaseMs[phase].data(), static_cast<int>(Samples),
                         static_cast<int>(_nextSample), nullptr, 0.0f, Scales[phase],
                         // The plot takes its width as given: a negative one would draw nothing.
                         ImVec2(ImGui::GetContentRegionAvail().x, phase == 0 ? 36.0f : 22.0f));
        ImGui::PopID();
    }
    ImGui::Text("objects %zu", ObjectTable::LiveCount());
    // Without a renderer service the line is left out.
    if (const Renderer* renderer = world.FindService<Renderer>())
        ImGui::Text("draw calls %d, triangles %d", renderer->Stats().drawCalls, renderer->Stats().triangles);
}

} // namespace Engine
