/*
 * Gives each object, copies included, its own id and life flag, and counts deaths across all
 * threads.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<int> g_nextId{1};
std::atomic<uint64_t> g_deaths{0};
}  // namespace

Object::Object() : alive_(std::make_shared<bool>(true)), instanceId_(g_nextId++) {}
Object::Object(const Object&) : Object() {}
Object::~Object() { MarkDead(); }

void Object::MarkDead() {
    // An owner may mark the object before the destructor does; only the first call counts.
    if (!*alive_) return;
    *alive_ = false;
    g_deaths.fetch_add(1, std::memory_order_relaxed);
}

uint64_t Object::DeathCount() { return g_deaths.load(std::memory_order_relaxed); }

}  // namespace engine
