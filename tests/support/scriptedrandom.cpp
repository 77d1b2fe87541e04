/*
 * Replays prepared answers to draws in order and records each requested maximum. script appends to
 * the queue, so the constructor's answers come first. A draw with no answer left, or with an
 * answer above its maximum, throws std::logic_error.
 */
#include "tests/support/scriptedrandom.h"

#include <stdexcept>
#include <string>

namespace rowsmith::test {

ScriptedRandomSource::ScriptedRandomSource(std::vector<std::uint64_t> answers) {
    script(std::move(answers));
}

void ScriptedRandomSource::script(std::vector<std::uint64_t> answers) {
    answers_.insert(answers_.end(), answers.begin(), answers.end());
}

std::uint64_t ScriptedRandomSource::draw(std::uint64_t max) {
    // The maximum is recorded before the checks, so a failing draw still shows in maxima().
    maxima_.push_back(max);
    if (answers_.empty())
        throw std::logic_error("unscripted draw with maximum " + std::to_string(max));
    const std::uint64_t answer = answers_.front();
    answers_.pop_front();
    if (answer > max)
        throw std::logic_error("scripted answer " + std::to_string(answer) + " above maximum " +
                               std::to_string(max));
    return answer;
}

} // namespace rowsmith::test
