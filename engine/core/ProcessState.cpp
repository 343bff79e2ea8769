#include "engine/core/ProcessState.h"

#include <algorithm>
#include <exception>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {
namespace {

// A reset that keeps making state again would never end: after this many passes what is
// still there is named in the log and left.
constexpr int kMaxPasses = 4;

struct Registry {
    std::mutex mutex;
    std::vector<ProcessState::Slot*> slots;
    uint64_t nextSequence = 1;
};

// Every slot touches it when it is made, so it is made before any slot and outlives them all.
Registry& Slots() {
    static Registry r;
    return r;
}

}  // namespace

ProcessState::Slot::Slot(std::string name, std::function<void()> reset, int rank, bool permanent)
    : name_(std::move(name)), reset_(std::move(reset)), rank_(rank), permanent_(permanent) {
    Slots();
    if (permanent_) Join();
}

ProcessState::Slot::~Slot() {
    Registry& r = Slots();
    std::lock_guard lock(r.mutex);
    std::erase(r.slots, this);
}

void ProcessState::Slot::Join() {
    Registry& r = Slots();
    std::lock_guard lock(r.mutex);
    if (armed_) return;
    armed_ = true;
    sequence_ = r.nextSequence++;
    r.slots.push_back(this);
}

void ProcessState::Slot::Disarm() {
    if (permanent_ || !armed_) return;
    Registry& r = Slots();
    std::lock_guard lock(r.mutex);
    armed_ = false;
    std::erase(r.slots, this);
}

namespace {

std::vector<ProcessState::Slot*> InResetOrder(std::vector<ProcessState::Slot*> slots,
                                              const std::function<int(const ProcessState::Slot*)>& rank,
                                              const std::function<uint64_t(const ProcessState::Slot*)>& sequence) {
    std::sort(slots.begin(), slots.end(), [&](const ProcessState::Slot* a, const ProcessState::Slot* b) {
        if (rank(a) != rank(b)) return rank(a) < rank(b);
        return sequence(a) > sequence(b);
    });
    return slots;
}

}  // namespace

void ProcessState::ResetAll() {
    Registry& r = Slots();
    auto rank = [](const Slot* s) { return s->rank_; };
    auto sequence = [](const Slot* s) { return s->sequence_; };
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        std::vector<Slot*> order;
        {
            std::lock_guard lock(r.mutex);
            order = InResetOrder(r.slots, rank, sequence);
            // The ones made on demand leave now, so that a reset that makes one again has it
            // join anew (and be reset in the next pass).
            std::erase_if(r.slots, [](const Slot* s) { return !s->permanent_; });
            for (Slot* s : order)
                if (!s->permanent_) s->armed_ = false;
        }
        for (Slot* s : order) {
            try {
                if (s->reset_) s->reset_();
            } catch (const std::exception& e) {
                Log::Error("process state: resetting " + s->name_ + " failed: " + e.what());
            } catch (...) {
                Log::Error("process state: resetting " + s->name_ + " failed");
            }
        }
        std::lock_guard lock(r.mutex);
        if (std::none_of(r.slots.begin(), r.slots.end(), [](const Slot* s) { return !s->permanent_; })) return;
    }
    std::string left;
    {
        std::lock_guard lock(r.mutex);
        for (const Slot* s : r.slots)
            if (!s->permanent_) left += " " + s->name_;
    }
    Log::Error("process state: still made again after " + std::to_string(kMaxPasses) + " resets:" + left);
}

std::vector<std::string> ProcessState::Joined() {
    Registry& r = Slots();
    std::vector<Slot*> order;
    {
        std::lock_guard lock(r.mutex);
        order = InResetOrder(r.slots, [](const Slot* s) { return s->rank_; },
                             [](const Slot* s) { return s->sequence_; });
    }
    std::vector<std::string> names;
    for (const Slot* s : order) names.push_back(s->name_);
    return names;
}

}  // namespace engine
