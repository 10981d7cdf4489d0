#include "StepQueue.h"

#include <utility>

StepQueue::StepQueue(std::function<void()> drained)
    : m_drained(std::move(drained))
{ }

void StepQueue::push(Step step)
{
    m_steps.push_back(std::move(step));
    run();
}

void StepQueue::pushFront(Step step)
{
    m_steps.push_front(std::move(step));
}

void StepQueue::wait()
{
    m_state = State::Waiting;
}

// A waiting step may also finish inside its own call (when the clipboard answers at once); the steps
// after it then run from here, and the run it was started from ends.
void StepQueue::done()
{
    m_state = State::Idle;
    run();
}

void StepQueue::run()
{
    if (m_state != State::Idle)
        return;
    m_state = State::Running;
    while (m_state == State::Running && !m_steps.empty()) {
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        step();
    }
    // A step that finished its wait inside its own call has run the rest, and told of the end, itself.
    if (m_state == State::Running) {
        m_state = State::Idle;
        m_drained();
    }
}
