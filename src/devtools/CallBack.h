#pragma once
// A handler value of the editor's button table: bound callables (a target and one of its
// operations) that all run, in the order they were added, when the value is invoked. The
// arguments are the type's: CallBack<> takes none, CallBack<T, X> two, up to five.
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "devtools/BtnName.h"
#include "devtools/BtnType.h"

template <class... A>
class CallBack;

// The handler type's name as the table's messages give it: "CallBack<BtnName,CallBack<BtnName>>".
template <class T>
struct CallBackTypeName {
    static std::string Get() { return typeid(T).name(); }
};
template <> struct CallBackTypeName<int> { static std::string Get() { return "int"; } };
template <> struct CallBackTypeName<float> { static std::string Get() { return "float"; } };
template <> struct CallBackTypeName<bool> { static std::string Get() { return "bool"; } };
template <> struct CallBackTypeName<std::string> { static std::string Get() { return "string"; } };
template <> struct CallBackTypeName<BtnName> { static std::string Get() { return "BtnName"; } };
template <> struct CallBackTypeName<BtnType> { static std::string Get() { return "BtnType"; } };
template <class... A>
struct CallBackTypeName<CallBack<A...>> {
    static std::string Get() {
        if constexpr (sizeof...(A) == 0) {
            return "CallBack";
        } else {
            std::string out = "CallBack<";
            bool first = true;
            ((out += (first ? "" : ","), out += CallBackTypeName<A>::Get(), first = false), ...);
            return out + ">";
        }
    }
};

template <class... A>
class CallBack {
public:
    CallBack() = default;
    // One operation of a target; the target must outlive the handler's use.
    template <class C>
    CallBack(C* target, void (C::*op)(A...)) {
        Bound b;
        b.target = target;
        b.op.assign(reinterpret_cast<const char*>(&op), sizeof op);
        b.fn = [target, op](A... args) { (target->*op)(args...); };
        bound_.push_back(std::move(b));
    }
    // A free callable under a key of the caller's choosing (same key, same handler).
    static CallBack Of(const void* key, std::function<void(A...)> fn) {
        CallBack c;
        c.bound_.push_back(Bound{key, std::string(), std::move(fn)});
        return c;
    }

    static std::string TypeName() { return CallBackTypeName<CallBack>::Get(); }

    bool Empty() const { return bound_.empty(); }
    explicit operator bool() const { return !Empty(); }
    size_t Count() const { return bound_.size(); }

    void Append(const CallBack& other) { bound_.insert(bound_.end(), other.bound_.begin(), other.bound_.end()); }
    // Takes out the last occurrence of each of other's callables (same target, same operation).
    void RemoveLast(const CallBack& other) {
        for (const Bound& o : other.bound_) {
            for (size_t i = bound_.size(); i-- > 0;) {
                if (bound_[i].target == o.target && bound_[i].op == o.op) {
                    bound_.erase(bound_.begin() + static_cast<long>(i));
                    break;
                }
            }
        }
    }

    void operator()(A... args) const {
        const auto run = bound_;  // a callable may change this value
        for (const Bound& b : run) b.fn(args...);
    }

private:
    struct Bound {
        const void* target = nullptr;
        std::string op;  // the operation's bytes
        std::function<void(A...)> fn;
    };
    std::vector<Bound> bound_;
};
