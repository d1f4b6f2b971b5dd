#pragma once
// Invoking editor-wired callback lists that may be missing, and fetching components with callbacks. A missing
// list or required component is reported in the log instead of failing the caller.
#include <string>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

#include "Framework/Utilities/Extensions/TypeExtensions.h"
#include "Platform/Content/ResponseList.h"
#include "Platform/Log/Log.h"
#include "Platform/Objects/Ref.h"
#include "Platform/Scene/SceneObject.h"

namespace Velmora::Utilities::Extensions {

class SceneObjectExtensions {
public:
    SceneObjectExtensions() = delete;

    // Invokes `evt`; a null list is a warning (naming no object), not an error.
    static void Trigger(Engine::SceneObject& /*self*/, const Engine::ResponseList<>* evt) {
        if (!evt) {
            Engine::Log::Warning("Tried to invoke a null ResponseList");
            return;
        }
        evt->Invoke();
    }

    // Invokes `evt` with `data`; a null list is a warning naming the object, the payload type and the
    // payload.
    template <typename T>
    static void Trigger(Engine::SceneObject& self, const Engine::ResponseList<T>* evt,
                        const std::type_identity_t<T>& data) {
        if (!evt) {
            Engine::Log::Warning("Tried to invoke a null ResponseList on " + self.Name() + " with type '" +
                                 TypeExtensions::FullName<T>() +
                                 "' with the follwing payload: " + PayloadText(data));
            return;
        }
        evt->Invoke(data);
    }

    // The first T on `self`, or none; `callback(T&)` runs when one exists.
    template <typename T, typename Callback>
    static Engine::Ref<T> GetComponent(Engine::SceneObject& self, Callback&& callback) {
        Engine::Ref<T> component = self.GetComponent<T>();
        if (component) std::forward<Callback>(callback)(*component);
        return component;
    }

    // As above, with `failure()` run when there is none.
    template <typename T, typename Success, typename Failure>
    static Engine::Ref<T> GetComponent(Engine::SceneObject& self, Success&& success, Failure&& failure) {
        Engine::Ref<T> component = self.GetComponent<T>();
        if (component)
            std::forward<Success>(success)(*component);
        else
            std::forward<Failure>(failure)();
        return component;
    }

    // The first T on `self`; when there is none, an error in the log and none.
    template <typename T> static Engine::Ref<T> GetComponentRequired(Engine::SceneObject& self) {
        Engine::Ref<T> component = self.GetComponent<T>();
        if (!component)
            Engine::Log::Error("Could not find " + TypeExtensions::FullName<T>() + " on " + self.Name());
        return component;
    }

    // As above, then `callback(T&)` when the component exists.
    template <typename T, typename Callback>
    static Engine::Ref<T> GetComponentRequired(Engine::SceneObject& self, Callback&& callback) {
        Engine::Ref<T> component = GetComponentRequired<T>(self);
        if (component) std::forward<Callback>(callback)(*component);
        return component;
    }

private:
    // A payload's text for log lines; types without a text form read as a placeholder naming the type.
    template <typename T> static std::string PayloadText(const T& data) {
        if constexpr (fmt::is_formattable<T>::value)
            return fmt::format("{}", data);
        else
            return "(" + TypeExtensions::FullName<T>() + " without a text form)";
    }
};

} // namespace Velmora::Utilities::Extensions
