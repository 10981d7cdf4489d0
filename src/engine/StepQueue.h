#pragma once

#include <deque>
#include <functional>

// Runs steps one after another, in the order they were queued. A step that
// has to wait for the clipboard or an application says so with wait() and
// calls done() once it is finished; the steps queued meanwhile run after it.
// Whenever the queue runs dry, `drained` is called. Nothing here waits or
// times itself: a waiting step must end its wait (each of the paste queue's
// waits has a limit of its own).
class StepQueue
{
public:
    using Step = std::function<void()>;

    explicit StepQueue(std::function<void()> drained);

    // Runs the step at once when no step runs or waits, else after those queued.
    void push(Step step);
    // Runs the step next, ahead of those queued before it.
    void pushFront(Step step);
    // Called by the running step: the steps after it wait until it calls done().
    void wait();
    // Ends the wait of a step, which may still be in its own call; the steps after it run.
    void done();
    // Whether no step runs or waits.
    bool isIdle() const { return m_state == State::Idle; }

private:
    void run();

    enum class State {
        Idle, // no step runs; the next one queued starts at once
        Running, // steps run one after another
        Waiting, // a step has started and waits; it calls done
    };

    std::deque<Step> m_steps;
    State m_state = State::Idle;
    std::function<void()> m_drained;
};
