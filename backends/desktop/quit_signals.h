#pragma once

namespace quorvel::desktop {

// Ctrl+C in the terminal, a polite kill and a hang-up (a logout, a closed terminal) end the window
// program the way closing its window does, so that it ends as after any other quit and what the
// window remembers is written: once the window is open, each of these signals becomes SDL's quit
// event. Before that they end it at once with status 0, as they do any other run of the program,
// and once it is ending they change nothing. One object at a time; it takes the signals over while
// it lives.
class QuitSignals {
  public:
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // The window is about to open: from now on the signals quit through its events. One that
    // comes before SDL can take events is still told by quitAsked().
    void quitThroughWindow();
    // Whether a signal has asked the window to quit.
    bool quitAsked() const;
    // The program is on its way out: a signal now changes nothing.
    void ending();
};

}  // namespace quorvel::desktop
