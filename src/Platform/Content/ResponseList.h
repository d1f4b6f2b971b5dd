#pragma once
// An editor-wired callback list: an ordered list of targets, each a component or asset, one of its registered
// public methods, and optionally a constant argument. ResponseList<> carries no payload; ResponseList<T>
// passes its payload to targets whose method takes a T and have no constant. Methods are bound when the list
// is read, so invoking looks nothing up and allocates nothing.
//   content: [{"target": {"ref": 12}, "method": "OnLevelLoad"},
//             {"target": {"ref": 14}, "method": "SetProgress", "argument": 0.5}]
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Platform/Content/Argument.h"
#include "Platform/Content/TypeRegistry.h"
#include "Platform/Objects/Ref.h"

namespace Engine {

class LoadContext;
class CloneContext;

struct ResponseTarget {
    Ref<Object> target;
    const MethodInfo* method = nullptr;
    Argument constant;          // kind None: no constant
    bool passesPayload = false; // the method takes the payload
};

class ResponseListBase {
public:
    // Response lists that may be running inside one another. Content can wire a cycle (a listener's response
    // raises the event it listens to); past this depth the innermost call throws instead of overflowing the
    // stack, and the error boundary of whoever started the chain reports it.
    static constexpr int MaxNestedInvokes = 64;
    // Counts the response lists running inside one another while it lives; throws past the limit.
    // Nesting ends inner-first, so the count is put back to what it was rather than counted down: a call
    // then never reads the count after it returns, and back-to-back raises do not wait on one another.
    class NestedInvoke {
    public:
        NestedInvoke() : _outer(_nested) {
            if (_outer >= MaxNestedInvokes) TooDeep();
            _nested = _outer + 1;
        }
        ~NestedInvoke() { _nested = _outer; }
        NestedInvoke(const NestedInvoke&) = delete;
        NestedInvoke& operator=(const NestedInvoke&) = delete;

    private:
        const int _outer;
    };

    // One level of nesting entered once for a whole pass of calls that each count as a response list (an
    // event's raise), so that the count is written once per pass rather than once per call. Each such call
    // asks Check() first, which throws past the limit just as a NestedInvoke of its own would; a call that
    // does not count, or counts itself, runs inside an Outside.
    class NestedPass {
    public:
        NestedPass() : _outer(_nested) { _nested = _outer + 1; }
        ~NestedPass() { _nested = _outer; }
        NestedPass(const NestedPass&) = delete;
        NestedPass& operator=(const NestedPass&) = delete;

        void Check() const {
            if (_outer >= MaxNestedInvokes) [[unlikely]]
                TooDeep();
        }

        // Leaves the pass's level for the duration of one call made inside the pass.
        class Outside {
        public:
            Outside() : _inside(_nested) { _nested = _inside - 1; }
            ~Outside() { _nested = _inside; }
            Outside(const Outside&) = delete;
            Outside& operator=(const Outside&) = delete;

        private:
            const int _inside;
        };

    private:
        const int _outer;
    };

    ResponseListBase(const ResponseListBase&) = default;
    ResponseListBase(ResponseListBase&&) = default;
    ResponseListBase& operator=(const ResponseListBase& other) {
        _targets = other._targets;
        _payload = other._payload;
        Changed();
        return *this;
    }
    ResponseListBase& operator=(ResponseListBase&& other) {
        _targets = std::move(other._targets);
        _payload = other._payload;
        Changed();
        return *this;
    }

    size_t TargetCount() const { return _targets.size(); }
    const std::vector<ResponseTarget>& Targets() const { return _targets; }
    void Clear() {
        _targets.clear();
        Changed();
    }

    // Grows with every change to the targets of any list, so that code keeping a copy of a target (an event's
    // raise list) knows when to read the lists again.
    static uint64_t WiringVersion() { return _wiringVersion; }

    // Wires a target in code; throws std::invalid_argument when the method is unknown or does not fit.
    void AddTarget(Object& target, std::string_view method);
    void AddTarget(Object& target, std::string_view method, Argument constant);

    // Content reading, writing and copying (through FieldTraits).
    void Read(const nlohmann::json& value, LoadContext& context, ArgumentKind payload);
    nlohmann::json Write() const;
    void CopyFrom(const ResponseListBase& original, CloneContext& context);

protected:
    explicit ResponseListBase(ArgumentKind payload) : _payload(payload) {}
    // Binds one target; empty string on success, else what is wrong.
    std::string Bind(Object& target, std::string_view method, const Argument* constant,
                     ResponseTarget& out) const;
    static void Changed() { ++_wiringVersion; }
    // Inline, as every event raise runs it once per listener.
    void InvokeWith(const Argument& payload) const {
        const NestedInvoke nesting;
        for (const ResponseTarget& wired : _targets) {
            Object& target = *wired.target; // throws NullReferenceError for a destroyed target
            wired.method->invoke(target, wired.passesPayload ? payload : wired.constant);
        }
    }

    std::vector<ResponseTarget> _targets;
    ArgumentKind _payload;

private:
    [[noreturn]] static void TooDeep();
    static inline constinit uint64_t _wiringVersion = 0;
    // Main thread only, like every call into game code.
    static inline constinit int _nested = 0;
};

template <typename T> constexpr ArgumentKind PayloadKind() {
    if constexpr (std::is_same_v<T, int>)
        return ArgumentKind::Int;
    else if constexpr (std::is_same_v<T, float>)
        return ArgumentKind::Float;
    else if constexpr (std::is_same_v<T, bool>)
        return ArgumentKind::Bool;
    else if constexpr (std::is_same_v<T, std::string>)
        return ArgumentKind::String;
    else
        return ArgumentKind::None; // Void and other payloads that carry nothing a method can take
}

template <typename T = void> class ResponseList : public ResponseListBase {
public:
    ResponseList() : ResponseListBase(PayloadKind<T>()) {}
    // Calls every target in the order wired. A destroyed target raises NullReferenceError and ends the call.
    void Invoke(const T& payload) const {
        if constexpr (PayloadKind<T>() == ArgumentKind::None) {
            (void)payload;
            InvokeWith(NoPayload);
        } else {
            InvokeWith(PayloadArgument(payload));
        }
    }

    // The payload as the argument a target that takes it is called with.
    static Argument PayloadArgument(const T& payload) {
        Argument argument;
        argument.kind = PayloadKind<T>();
        if constexpr (std::is_same_v<T, int>)
            argument.intValue = payload;
        else if constexpr (std::is_same_v<T, float>)
            argument.floatValue = payload;
        else if constexpr (std::is_same_v<T, bool>)
            argument.boolValue = payload;
        else if constexpr (std::is_same_v<T, std::string>)
            argument.stringValue = payload;
        return argument;
    }
    inline static const Argument NoPayload{};
};

template <> class ResponseList<void> : public ResponseListBase {
public:
    ResponseList() : ResponseListBase(ArgumentKind::None) {}
    void Invoke() const { InvokeWith(Argument{}); }
};

} // namespace Engine
