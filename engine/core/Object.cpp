#include "engine/core/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<int> g_nextId{1};
}

Object::Object() : alive_(std::make_shared<bool>(true)), instanceId_(g_nextId++) {}
Object::Object(const Object&) : Object() {}
Object::~Object() { *alive_ = false; }

}  // namespace engine
