#include "Platform/Inspector/Inspector.h"

#include <algorithm>
#include <cstring>

#include <imgui.h>
#include <nlohmann/json.hpp>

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
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// What a reference or a response list says, short enough for one line.
std::string Shown(const Json& value) {
    std::string text = value.dump();
    if (text.size() > 120) text = text.substr(0, 117) + "...";
    return text;
}

// One field as its kind of control; true with `edited` set when the user changed it.
bool EditValue(const char* label, const Json& value, Json& edited) {
    if (value.is_boolean()) {
        bool flag = value.get<bool>();
        if (!ImGui::Checkbox(label, &flag)) return false;
        edited = flag;
        return true;
    }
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
        std::strncpy(text.data(), current.c_str(), text.size() - 1);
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
        edited = Json::array();
        for (size_t i = 0; i < value.size(); ++i)
            edited.push_back(parts[i]);
        return true;
    }
    // References, response lists and records: shown, edited in the content file.
    ImGui::TextDisabled("%s: %s", label, Shown(value).c_str());
    return false;
}

} // namespace

void Inspector::AddPanel(std::string name, std::function<void(World&)> draw) {
    _panels.emplace_back(std::move(name), std::move(draw));
}

void Inspector::Draw(World& world, float frameSeconds) {
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(320, 360), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Scene")) DrawSceneTree(world);
    ImGui::End();
    ImGui::SetNextWindowPos(ImVec2(8, 376), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(320, 320), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Object")) DrawSelected();
    ImGui::End();
    ImGui::SetNextWindowPos(ImVec2(340, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(260, 150), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Frame")) DrawTimings(world, frameSeconds);
    ImGui::End();
    for (auto& [name, draw] : _panels) {
        ImGui::SetNextWindowPos(ImVec2(340, 170), ImGuiCond_FirstUseEver);
        if (ImGui::Begin(name.c_str(), nullptr, ImGuiWindowFlags_AlwaysAutoResize)) draw(world);
        ImGui::End();
    }
}

void Inspector::DrawSceneTree(World& world) {
    ImGui::InputTextWithHint("##search", "search names, tags, components", _search.data(), _search.size());
    world.ForEachLoadedScene([&](const Scene& scene) {
        if (scene.Roots().empty()) return;
        ImGui::TextDisabled("%s", scene.Name().empty() ? "(kept across loads)" : scene.Name().c_str());
        for (const auto& root : scene.Roots())
            DrawObject(*root);
    });
}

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
    if (_search[0] != '\0') flags |= ImGuiTreeNodeFlags_DefaultOpen;
    if (!object.ActiveSelf())
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    const bool open = ImGui::TreeNodeEx(reinterpret_cast<const void*>(&object), flags, "%s%s%s",
                                        object.Name().c_str(), object.Tag() == "Untagged" ? "" : "  #",
                                        object.Tag() == "Untagged" ? "" : object.Tag().c_str());
    if (!object.ActiveSelf()) ImGui::PopStyleColor();
    if (ImGui::IsItemClicked()) _selected = object.Id();
    if (!open) return;
    for (const auto& child : object.Children())
        DrawObject(*child);
    ImGui::TreePop();
}

void Inspector::DrawSelected() {
    auto* object = dynamic_cast<SceneObject*>(ObjectTable::Lookup(_selected));
    if (!object) {
        ImGui::TextDisabled("Pick an object in the scene tree");
        return;
    }
    ImGui::Text("%s", object->Name().c_str());
    ImGui::TextDisabled("tag %s, %s", object->Tag().c_str(), object->ActiveSelf() ? "active" : "inactive");
    for (const auto& component : object->Components()) {
        const TypeInfo* type = TypeRegistry::Find(typeid(*component));
        ImGui::PushID(component.get());
        if (ImGui::CollapsingHeader(component->TypeName().c_str(), ImGuiTreeNodeFlags_DefaultOpen) && type)
            DrawFields(*component, *type);
        ImGui::PopID();
    }
}

void Inspector::DrawFields(Object& object, const TypeInfo& type) {
    type.ForEachField([&](const TypeInfo& owner, const FieldInfo& field) {
        void* self = owner.fromObject ? owner.fromObject(&object) : nullptr;
        if (!self || !field.writeTo) return;
        const Json value = field.write(self);
        Json edited;
        if (!EditValue(field.name.c_str(), value, edited) || !field.read) return;
        // An edit goes through the same reader as content, so it is checked the same way.
        LoadContext context("inspector");
        field.read(self, edited, context);
    });
}

void Inspector::DrawTimings(World& world, float frameSeconds) {
    _frameMs[_nextSample] = frameSeconds * 1000.0f;
    _nextSample = (_nextSample + 1) % _frameMs.size();
    ImGui::Text("frame %.2f ms", frameSeconds * 1000.0f);
    ImGui::PlotLines("##frames", _frameMs.data(), static_cast<int>(_frameMs.size()),
                     static_cast<int>(_nextSample), nullptr, 0.0f, 40.0f, ImVec2(-1, 50));
    ImGui::Text("objects %zu", ObjectTable::LiveCount());
    if (const Renderer* renderer = world.FindService<Renderer>())
        ImGui::Text("draw calls %d, triangles %d", renderer->Stats().drawCalls, renderer->Stats().triangles);
}

} // namespace Engine
