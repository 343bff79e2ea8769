#pragma once
// The one reset point of process-wide state. Every singleton and static registry owns a Slot
// that joins the registry when its state is first made; ResetAll runs the resets of all that
// joined, lower ranks first and, within a rank, the newest first: what was made later may lean
// on what was made before it. A reset singleton leaves the registry and joins again when it is
// made anew; a registry that lives for the whole process stays in it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class ProcessState {
public:
    // Game singletons go first, then the game's static registries (a singleton's teardown may
    // still report to one), then the engine's own state.
    static constexpr int kGame = 0;
    static constexpr int kGameRegistry = 10;
    static constexpr int kEngine = 100;

    class Slot {
    public:
        // permanent: the state lives from the start of the process to its end (a static
        // registry), so the slot joins at once and stays after a reset.
        Slot(std::string name, std::function<void()> reset, int rank = kGame, bool permanent = false);
        ~Slot();
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;

        // The state was made: joins the registry unless it is in it already.
        void Arm() {
            if (!armed_) Join();
        }
        // The state was reset by hand: leaves the registry (a permanent slot stays).
        void Disarm();
        bool Armed() const { return armed_; }
        const std::string& Name() const { return name_; }

    private:
        friend class ProcessState;
        void Join();

        std::string name_;
        std::function<void()> reset_;
        int rank_;
        bool permanent_;
        bool armed_ = false;
        uint64_t sequence_ = 0;
    };

    // Resets everything that joined, in order. State that a reset makes again (a destructor
    // that reaches for another singleton) is reset in a further pass. Main thread, between
    // frames.
    static void ResetAll();
    // The names of what joined, in the order ResetAll resets them.
    static std::vector<std::string> Joined();
};

}  // namespace engine
