#pragma once
// A terminal for tests and the fuzzer: keys come from a script, the screen is kept to be read
// back. When the script has no key left, waitKey throws ScriptEnded, and so does pollKey after a
// million polls that find none, so no run can hang.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/terminal.hpp"

namespace vantor {

struct ScriptEnded {};

class ScriptedTerminal : public Terminal {
  public:
    // Each character of the UTF-8 text as one key (turned into code page 437).
    ScriptedTerminal& type(std::string_view utf8Text);
    // Text and then Enter.
    ScriptedTerminal& enter(std::string_view utf8Text);
    // One key text as the console delivers it (for example keys::extended(keys::kUp)).
    ScriptedTerminal& press(std::string key);
    // The extended key with this scan code, `times` times.
    ScriptedTerminal& pressExtended(unsigned char scanCode, int times = 1);
    // `polls` calls of pollKey that find no key; waitKey passes over them.
    ScriptedTerminal& idle(int polls = 1);
    // `action` runs when the program asks for the next key after those scripted so far, before
    // that key is given: another program that changes the files between two keys.
    ScriptedTerminal& then(std::function<void()> action);

    void present(const Screen& screen) override;
    std::string waitKey() override;
    std::string pollKey() override;
    void beep() override { ++beeps_; }

    bool scriptDone() const { return script_.empty(); }
    int beeps() const { return beeps_; }
    int presents() const { return presents_; }
    const Screen& shown() const { return shown_; }

  private:
    // One step of the script: a key, an idle poll (no key), or an action (no key either).
    struct Step {
        std::optional<std::string> key;
        std::function<void()> action;
    };
    void runActions();

    std::deque<Step> script_;
    Screen shown_{};
    int beeps_ = 0;
    int presents_ = 0;
    int emptyPolls_ = 0;
    static constexpr int kEmptyPollLimit = 1'000'000;
};

}  // namespace vantor
