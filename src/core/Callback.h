#pragma once
// The delegate of click and event callbacks: takes the argument array of the event bus.
#include <any>
#include <functional>
#include <vector>

using Callback = std::function<void(const std::vector<std::any>& arg)>;
// The same with a result.
template <class T>
using CallbackOf = std::function<T(const std::vector<std::any>& arg)>;
